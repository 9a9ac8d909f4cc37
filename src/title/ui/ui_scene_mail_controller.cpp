/*
 * Writes one mail, or the absence of one, into the reader's labels and object lists. UpdateData
 * reads the mail into plain values and passes them to small helpers that tolerate missing labels
 * and objects, so a screen may leave any of them unset. A null mail is a normal input: it hides
 * the text lines and puts the lists into their unread, nothing-to-claim state.
 */
#include "title/ui/ui_scene_mail_controller.h"

#include "client/ui/character/formatted_label.h"
#include "client/ui/framework/text_wrapper.h"
#include "engine/base/describe.h"
#include "engine/scene/scene_object.h"
#include "game/instance/language_manager.h"

#include <cstdint>
#include <string>
#include <vector>

// Only the five labels declared by this class are listed; the formats, the sent date label and the
// object lists used below are inherited through UIMail.
DESCRIBE(Dravel::UISceneMailController, Korvane::UIMail, FIELDS(tmpSenderName, tmpTitle, tmpContent, tmpGold, tmpCash));

namespace Dravel {

namespace ui_scene_mail_controller_cpp {

void SetAllActive(const std::vector<Engine::Ref<Engine::SceneObject>>& objects, bool active)
{
    for (const Engine::Ref<Engine::SceneObject>& object : objects)
        if (object)
            object->SetActive(active);
}

/// A line that is shown only with a mail; without one it reads `none`.
void MailLine(const Engine::Ref<Korvane::TextWrapper>& label, const Korvane::UILocaleKeySetting& format,
              const Korvane::Mail* mail, const std::string& value, const std::string& none)
{
    if (!label)
        return;
    // The choice depends on the mail and not on the text, so a real mail with an empty title shows
    // an empty title, not the unknown one.
    Korvane::FormattedLabel::Set(label, format, mail ? value : none);
    Korvane::FormattedLabel::SetActive(label, mail != nullptr);
}

/// A currency line: the amount with group separators, "0" without a mail; shown only for a non-zero amount.
void CurrencyLine(const Engine::Ref<Korvane::TextWrapper>& label, const Korvane::UILocaleKeySetting& format,
                  const Korvane::Mail* mail, std::int64_t amount)
{
    if (!label)
        return;
    Korvane::FormattedLabel::Set(label, format, mail ? Korvane::FormattedLabel::N0(amount) : std::string("0"));
    // The test is for non-zero, not for positive, so a negative amount would be shown too.
    Korvane::FormattedLabel::SetActive(label, mail && amount != 0);
}

}  // namespace ui_scene_mail_controller_cpp

void UISceneMailController::UpdateData(const Korvane::Mail* mail)
{
    namespace self = ui_scene_mail_controller_cpp;
    const std::string unknown = Korvane::LanguageManager::GetUnknowTitle();
    self::MailLine(tmpSenderName, formatSenderName, mail, mail ? mail->SenderName : std::string(), unknown);
    self::MailLine(tmpTitle, formatTitle, mail, mail ? mail->Title : std::string(), unknown);
    // An empty content stays empty: the reader writes no hints of its own.
    self::MailLine(tmpContent, formatContent, mail, mail ? mail->Content : std::string(), std::string());
    const std::int64_t soft = mail ? mail->UserCurrencies.softCurrency : 0;
    const std::int64_t hard = mail ? mail->UserCurrencies.hardCurrency : 0;
    self::CurrencyLine(tmpGold, formatSoftCurrency, mail, soft);
    self::CurrencyLine(tmpCash, formatHardCurrency, mail, hard);
    // Sent times are ticks, as the mail list and the service keep them.
    if (textSentDate) {
        // Without a mail there is no timestamp to format, so the old text stays in the label and
        // is only hidden.
        if (mail)
            textSentDate->SetText(Korvane::UIMailTexts::SentDate(formatSentDate, mail->SentTimestamp));
        Korvane::FormattedLabel::SetActive(textSentDate, mail != nullptr);
    }
    // False for a null mail, which also keeps the two claim lines below from reading through the
    // pointer. With nothing to claim, both claim lists are off.
    const bool toClaim = mail && mail->HaveItemsToClaim();
    // An object that stands in several lists ends in the state given by the last of these calls,
    // so their order matters.
    self::SetAllActive(hasSoftCurrencyObjects, soft != 0);
    self::SetAllActive(hasHardCurrencyObjects, hard != 0);
    self::SetAllActive(readObjects, mail && mail->IsRead);
    self::SetAllActive(unreadObjects, !mail || !mail->IsRead);
    self::SetAllActive(claimObjects, toClaim && mail->IsClaim);
    self::SetAllActive(unclaimObjects, toClaim && !mail->IsClaim);
}

void UISceneMailController::OnDestroy()
{
    Korvane::UIMail::OnDestroy();
    tmpSenderName = nullptr;
    tmpTitle = nullptr;
    tmpContent = nullptr;
    tmpGold = nullptr;
    tmpCash = nullptr;
}

}  // namespace Dravel
