#pragma once

#include "resources/resource_ids.h"

#include <string_view>

// The status texts of the Lock Bits, Fuse Bits and Calibration pages. A
// page's label is the only record of the operation waiting on it.
struct PageOperations
{
    int page;
    std::string_view pendingRead;
    std::string_view pendingWrite;
    std::string_view readFailed;
    std::string_view resultFile; // in the program directory
};

inline constexpr PageOperations kLockBitsPage{PAGE_LOCKBITS, " Trying to read lockbits...",
                                              " Trying to write lockbits...",
                                              " Failed to read lockbits", "lock_bits.raw"};
inline constexpr PageOperations kFuseBitsPage{PAGE_FUSEBITS, " Trying to read fusebits...",
                                              " Trying to write fusebits...",
                                              " Failed to read fusebits", "fuse_bits.raw"};
inline constexpr PageOperations kCalibrationPage{
    PAGE_CALIBRATION, " Trying to read calibration bits...", " Trying to write calibration bits...",
    " Failed to read calibration bits", "cal_bits.raw"};

inline constexpr std::string_view kReadComplete = " Read Complete";
inline constexpr std::string_view kResultsInCommandWindow = " Results in command window";
