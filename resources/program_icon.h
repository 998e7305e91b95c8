#pragma once

class QIcon;

// The program icon (a chip), in the sizes drawn from its SVG at build time.
QIcon ProgramIcon();
