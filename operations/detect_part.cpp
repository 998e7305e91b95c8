#include "app/main_dlg.h"

#include "catalogue/catalogue_records.h"
#include "operations/stand_in_part.h"
#include "platform/combo_list.h"
#include "platform/message_box.h"
#include "platform/text_bytes.h"
#include "resources/resource_ids.h"

void CMainDlg::OnDetectPart()
{
    auto job = TakeJob(PAGE_PROGRAMMING, JobRecord::Operation::Read, "signature",
                       m_partDetection.ResultFile(), true);
    if (!job) {
        return;
    }
    job->resultFile = true;
    job->detection = true;
    if (job->part.empty()) {
        job->part = StandInPartFor(job->programmer);
        if (job->part.empty()) {
            MessageBox(this,
                       FromBytes("No part in avrdude.conf shares a programming mode with the "
                                 "programmer " +
                                 job->programmer + ": choose a part on the Programming page"),
                       QStringLiteral("Error"), MB_ICONERROR);
            return;
        }
    }
    // Pending is set only once the job has started; otherwise FinishPartDetection would look for
    // the result of a run that never happened.
    if (RunAvrdude(*job, m_partDetection.JobArguments())) {
        m_partDetection.SetPending();
    }
}

std::string CMainDlg::StandInPartFor(const std::string& programmer) const
{
    const ComboList* programmers = PageList(PAGE_SETUP, IDC_MAIN_LIST);
    const ComboList* parts = PageList(PAGE_PROGRAMMING, IDC_MAIN_LIST);
    if (programmers == nullptr || parts == nullptr) {
        return {};
    }
    // A programmer that is not in the list gives -1, and its modes are then passed on as empty.
    const int chosen = programmers->findText(FromBytes(programmer), Qt::MatchExactly);
    const auto* entry = chosen >= 0
                            ? static_cast<const ProgrammerEntry*>(programmers->GetItemData(chosen))
                            : nullptr;
    // Both vectors get one element per row, even for a row without an entry, so that the index
    // StandInPart returns is also the row in the list. Skipping a row would name the wrong part.
    std::vector<std::string_view> modes;
    std::vector<bool> hasSignature;
    for (int i = 0; i < parts->GetCount(); ++i) {
        const auto* part = static_cast<const PartEntry*>(parts->GetItemData(i));
        modes.push_back(part != nullptr ? std::string_view(part->progModes) : "");
        hasSignature.push_back(part != nullptr && !part->signature.empty());
    }
    const int standIn = StandInPart(entry != nullptr ? std::string_view(entry->progModes) : "",
                                    modes, hasSignature);
    // A negative index means no part fits; the empty name makes OnDetectPart show its error.
    return standIn >= 0 ? ToBytes(parts->itemText(standIn)) : std::string();
}

void CMainDlg::FinishPartDetection()
{
    ComboList* parts = PageList(PAGE_PROGRAMMING, IDC_MAIN_LIST);
    // Returns quietly when no detection is waiting, so a call after some other job does nothing.
    if (!m_partDetection.IsPending() || parts == nullptr) {
        return;
    }
    std::vector<std::string_view> signatures;
    signatures.reserve(static_cast<std::size_t>(parts->GetCount()));
    for (int i = 0; i < parts->GetCount(); ++i) {
        const auto* part = static_cast<const PartEntry*>(parts->GetItemData(i));
        // Rows without an entry still add an empty signature, which keeps `outcome->select` usable
        // as a list row.
        signatures.push_back(part != nullptr ? std::string_view(part->signature) : "");
    }
    const auto outcome = m_partDetection.Finish(signatures, parts->GetCurSel());
    if (outcome->select >= 0) {
        // As a choice by hand: the refresh shows the part's sizes and fuses,
        // and the settings keep it at close.
        parts->SetCurSel(outcome->select);
        return;
    }
    // Owned by this window alone: the command window, which the message
    // points to, must keep taking keys while the box is open.
    MessageBox(this, FromBytes(outcome->message), QStringLiteral("Error"), MB_ICONERROR);
}
