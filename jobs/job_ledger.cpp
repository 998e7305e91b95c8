#include "jobs/job_ledger.h"

#include <utility>

std::uint32_t JobLedger::TakeNumber()
{
    // 0 stands for "no number" in a notice: after a wrap, it is skipped.
    ++m_lastNumber;
    if (m_lastNumber == 0) {
        ++m_lastNumber;
    }
    return m_lastNumber;
}

void JobLedger::Started(JobRecord job)
{
    m_current = std::move(job);
}

std::optional<JobRecord> JobLedger::Finish(std::optional<std::uint32_t> job,
                                           std::optional<int> status)
{
    if (!m_current || (job && *job != m_current->number)) {
        return std::nullopt;
    }
    m_lastFinished = std::move(m_current);
    m_current.reset();
    m_lastStatus = status;
    return m_lastFinished;
}
