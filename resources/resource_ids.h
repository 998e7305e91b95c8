#pragma once

// Dialog templates.
inline constexpr int IDD_ABOUTBOX = 100;
inline constexpr int IDD_MAIN = 102;
inline constexpr int IDD_PAGE_PROGRAMMING = 129;
inline constexpr int IDD_PAGE_SETUP = 130;
inline constexpr int IDD_PAGE_LOCKBITS = 131;
inline constexpr int IDD_PAGE_FUSEBITS = 134;
inline constexpr int IDD_PAGE_CALIBRATION = 135;

// Icon and strings.
inline constexpr int IDR_MAINFRAME = 128;
inline constexpr int IDS_ABOUTBOX = 101;

// Menu commands and timers.
inline constexpr unsigned IDM_ABOUTBOX = 0x10;
inline constexpr int IDT_REFRESH = 10;

// Dialog results.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;

// Controls of the main window.
inline constexpr int IDC_TABCTRL = 1016;

// Controls of the pages. Ids repeat from page to page; the page index tells
// them apart.
inline constexpr int IDC_MAIN_LIST = 1000;   // part list (page 0), programmer list (page 1)
inline constexpr int IDC_SECOND_LIST = 1001; // file-format list (page 0), port (page 1)
inline constexpr int IDC_BITS_EDIT = 1002;   // flash file (page 0), bit text (pages 2 to 4)
inline constexpr int IDC_BUTTON_1003 = 1003; // flash "..." (page 0), "Program" (pages 2 to 4)
inline constexpr int IDC_BUTTON_1004 = 1004; // flash "Program" (page 0), "Read" (pages 2 to 4)
inline constexpr int IDC_FLASH_READ = 1005;
inline constexpr int IDC_FLASH_VERIFY = 1006;
inline constexpr int IDC_EEPROM_BROWSE = 1007;
inline constexpr int IDC_EEPROM_PROGRAM = 1008;
inline constexpr int IDC_EEPROM_READ = 1009;
inline constexpr int IDC_EEPROM_VERIFY = 1010;
inline constexpr int IDC_ERASE = 1011;
inline constexpr int IDC_VERIFY_CHECK = 1013;
inline constexpr int IDC_INFO_LABEL = 1017; // description or status label of every page
inline constexpr int IDC_RADIO_FUSE = 1018;
inline constexpr int IDC_RADIO_EFUSE = 1019;
inline constexpr int IDC_RADIO_HFUSE = 1020;
inline constexpr int IDC_RADIO_LFUSE = 1021;
inline constexpr int IDC_EEPROM_FILE = 1024;
inline constexpr int IDC_STATUS_LABEL = 1025;  // outcome of the last job (page 0)
inline constexpr int IDC_BAUD_RATE = 1025;     // Setup page
inline constexpr int IDC_BIT_CLOCK = 1026;     // Setup page
inline constexpr int IDC_EXTRA_OPTIONS = 1027; // Setup page
inline constexpr int IDC_PRESET_LIST = 1028;   // Setup page
inline constexpr int IDC_PRESET_SAVE = 1029;   // Setup page: "Save..."
inline constexpr int IDC_PRESET_DELETE = 1030; // Setup page: "Delete"

// Page indices, in tab order.
inline constexpr int PAGE_PROGRAMMING = 0;
inline constexpr int PAGE_SETUP = 1;
inline constexpr int PAGE_LOCKBITS = 2;
inline constexpr int PAGE_FUSEBITS = 3;
inline constexpr int PAGE_CALIBRATION = 4;

// Private window messages.
inline constexpr int WM_JOB_DONE = 1225;
inline constexpr int WM_PAGE_CLICK = 1591;
