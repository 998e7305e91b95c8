#pragma once

class QComboBox;

// Fills the Setup page's baud-rate list: an empty first item (avrdude's own
// rate), then the usual serial rates from 1200 to 921600.
void FillBaudRateList(QComboBox* list);
