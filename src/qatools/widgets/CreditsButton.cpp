/*
 * Keeps the state behind one credits row: Setup binds it to a credit, clicks pass a signed step to
 * the binder, and Refresh turns the binder's value into text at a limited rate. Until Setup has
 * run, clicks and refreshes do nothing.
 */
#include "qatools/widgets/CreditsButton.h"

#include "engine/core/Engine.h"
#include "engine/core/Format.h"

namespace Widgets::CreditsButton {

void CreditsButton::Setup(std::shared_ptr<QAToolsPanel::QAToolsCreditsButtonInfo> binder) {
    info = std::move(binder);
    creditId = info->CreditId;
    creditNameText = creditId;
}

void CreditsButton::OnButtonClick(int step) {
    if (!info) return;
    info->Invoke(creditId, static_cast<double>(step));
    // A negative time makes the next Refresh read at once.
    nextRefresh_ = -1;
}

void CreditsButton::UpdateTextValue(double value) {
    valueText = engine::Format("{0}", value);
}

void CreditsButton::Refresh() {
    if (!info) return;
    const double now = engine::Time::RealtimeSinceStartup();
    if (nextRefresh_ >= 0 && now < nextRefresh_) return;
    nextRefresh_ = now + info->UpdateFrequency;
    // Without a value the old text stays until the next scheduled read.
    if (auto value = info->GetValue()) UpdateTextValue(*value);
}

}  // namespace Widgets::CreditsButton
