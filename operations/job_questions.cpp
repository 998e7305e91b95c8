/*
 * Words the questions asked before a running job is stopped and before a chip is erased; the
 * caller shows them and acts on the answer.
 */
#include "operations/job_questions.h"

std::string JobRunningQuestion(const JobRecord& running, bool closing)
{
    std::string text = "avrdude is still " + running.Describe() + ".\n\n";
    // A detection is left out whatever its operation field says. Reads, verifies and backups leave
    // the chip's contents alone, so stopping them needs no warning.
    const bool changesChip =
        !running.detection && (running.operation == JobRecord::Operation::Write ||
                               running.operation == JobRecord::Operation::Erase ||
                               running.operation == JobRecord::Operation::Restore);
    if (changesChip) {
        text += "Stopping it now can leave the chip half written.\n\n";
    }
    text += closing ? "Stop it and close Korvel?" : "Stop it and start the new job?";
    return text;
}

std::string EraseQuestion(std::string_view part, bool hasEeprom)
{
    std::string text = "Erase the " + std::string(part) + "?\n\nAll of its flash is lost";
    // Each branch ends the sentence begun above, so the last one can follow either.
    text += hasEeprom ? ", and all of its EEPROM too unless its EESAVE fuse keeps it." : ".";
    text += " This cannot be undone.";
    return text;
}
