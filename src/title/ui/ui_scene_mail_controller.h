#pragma once

#include "client/ui/social/ui_mail.h"
#include "engine/base/ref.h"

namespace Korvane {
class TextWrapper;
}  // namespace Korvane

namespace Dravel {

/// The lobby's mail reader: sender, title, content, the gold and cash lines and the sent date of the open mail,
/// each through the reader's format keys, and the reader's object lists for currencies, read and claim state.
class UISceneMailController : public Korvane::UIMail {
public:
    Engine::Ref<Korvane::TextWrapper> tmpSenderName;
    Engine::Ref<Korvane::TextWrapper> tmpTitle;
    Engine::Ref<Korvane::TextWrapper> tmpContent;
    Engine::Ref<Korvane::TextWrapper> tmpGold;
    Engine::Ref<Korvane::TextWrapper> tmpCash;

    void UpdateData(const Korvane::Mail* mail) override;

protected:
    void OnDestroy() override;
};

}  // namespace Dravel
