#include "app/main_dlg.h"

#include "catalogue/catalogue_records.h"
#include "platform/combo_list.h"
#include "platform/message_box.h"
#include "platform/text_bytes.h"
#include "resources/resource_ids.h"

void CMainDlg::OnDetectPart()
{
    RunAvrdude(m_partDetection.PrepareJob());
    m_partDetection.SetPending();
}

void CMainDlg::FinishPartDetection()
{
    ComboList* parts = PageList(PAGE_PROGRAMMING, IDC_MAIN_LIST);
    if (!m_partDetection.IsPending() || parts == nullptr) {
        return;
    }
    std::vector<std::string_view> signatures;
    signatures.reserve(static_cast<std::size_t>(parts->GetCount()));
    for (int i = 0; i < parts->GetCount(); ++i) {
        const auto* part = static_cast<const PartEntry*>(parts->GetItemData(i));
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
