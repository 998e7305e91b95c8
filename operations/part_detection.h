#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Finding the connected part by its signature: a job reads the chip's
// signature into a result file, and when that job's own notice arrives, the
// part list entry that carries the same signature is the part at hand. The
// detection waits here between the two.
class PartDetection
{
public:
    // What a finished detection asks of the window: a part to select, or a
    // message for the user.
    struct Outcome
    {
        int select = -1; // an index into the part list, or -1
        std::string message;
    };

    // `resultFile`: where avrdude is told to write the signature.
    explicit PartDetection(std::string resultFile);

    // The job's avrdude arguments: the chosen part is overridden (-F), so
    // that a chip that differs from it does not stop avrdude. The job
    // removes an earlier result file before it starts, so that it never
    // passes for its own.
    std::string JobArguments() const;
    const std::string& ResultFile() const { return m_resultFile; }
    // The job has started: its notice ends the detection.
    void SetPending() { m_pending = true; }
    bool IsPending() const { return m_pending; }

    // Ends a pending detection, given the signature of each part in list
    // order and the chosen index (-1 for none). The part that matches is
    // selected; of several, the chosen one stays when it is among them, else
    // the first. Nothing pending: nullopt.
    std::optional<Outcome> Finish(const std::vector<std::string_view>& signatures, int chosen);

private:
    std::string ReadSignature() const;

    std::string m_resultFile;
    bool m_pending = false;
};
