#pragma once

#include "jobs/job_record.h"

#include <cstdint>
#include <optional>

// The jobs of one run of the main window: numbers them, keeps the job that
// is under way until its own notice ends it, and keeps what the last
// finished job was and how avrdude ended it. A notice for any other job (one
// whose window was closed and replaced, say) finds nothing here.
class JobLedger
{
public:
    // A number no job of this run had before; the job takes it whether or
    // not it starts.
    std::uint32_t TakeNumber();

    // `job`, numbered, has started: it is the job under way from now on,
    // in place of any other.
    void Started(JobRecord job);

    // The job under way, or nullptr when the last one has finished (or
    // none started).
    const JobRecord* Current() const { return m_current ? &*m_current : nullptr; }

    // Ends the job under way when `job` names it, or names no job at all (a
    // notice from a script that tells no number). The job ended, or nullopt
    // when the notice is not about the job under way.
    std::optional<JobRecord> Finish(std::optional<std::uint32_t> job, std::optional<int> status);

    // The last job that finished, and avrdude's exit status for it (nullopt
    // when its notice did not say).
    const std::optional<JobRecord>& LastFinished() const { return m_lastFinished; }
    std::optional<int> LastExitStatus() const { return m_lastStatus; }

private:
    std::uint32_t m_lastNumber = 0;
    std::optional<JobRecord> m_current;
    std::optional<JobRecord> m_lastFinished;
    std::optional<int> m_lastStatus;
};
