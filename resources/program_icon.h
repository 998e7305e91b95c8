#pragma once

class QIcon;

// The program icon (a chip), drawn from the SVG in the resources.
QIcon ProgramIcon();
