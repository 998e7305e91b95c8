// The USB ids of avrdude.conf's programmers, which name the programmers found
// on the bus.

#include "fuzz_support.h"
#include "platform/usb_programmers.h"

KORVEL_FUZZ_ENTRY
{
    const std::string_view text = AsText(data, size);
    const std::vector<UsbProgrammerId> ids = ScanUsbProgrammerIds(text);
    // Every record names a programmer the text defines; a definition has at
    // most as many ids as the text has bytes.
    FUZZ_CHECK(ids.size() <= size);
    for (const UsbProgrammerId& id : ids) {
        FUZZ_CHECK(!id.id.empty());
        FUZZ_CHECK(text.find("\"" + id.id + "\"") != std::string_view::npos);
    }
    return 0;
}
