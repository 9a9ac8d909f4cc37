#pragma once

#include "client/ui/framework/ui_base.h"
#include "client/ui/framework/ui_selection_entry.h"
#include "client/ui/framework/ui_selection_manager.h"
#include "engine/base/authored_event.h"
#include "engine/base/ref.h"
#include "engine/net/net_messages.h"
#include "game/character/mail.h"
#include "game/instance/language.h"
#include "game/instance/ui_locale_key_setting.h"
#include "game/network/records/mail_request_records.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
class Button;
class SceneObject;
class Transform;
}  // namespace Engine

namespace Korvane {

class TextWrapper;
class UIList;
class UIMail;
class UIMailDialogExchangeUnlockable;
class UIMailList;
class UIMailListEntry;
class UIRewarding;

class MailListEntryEvent : public Engine::AuthoredEvent<MailListEntry> {};
class UIMailListEntryEvent : public Engine::AuthoredEvent<Engine::Ref<UIMailListEntry>> {};

namespace UIMailTexts {
/// "Date: 3 Minutes ago": the UTC sending time in ticks, relative to now.
std::string SentDate(const UILocaleKeySetting& format, std::int64_t sentTimestamp);
}  // namespace UIMailTexts

/// One row of the mailbox: sender, title, how long ago it came, read and claimed marks.
class UIMailListEntry : public UISelectionEntry<MailListEntry> {
public:
    UILocaleKeySetting formatSenderName{UIFormatKeys::UI_FORMAT_MAIL_SENDER_NAME};
    UILocaleKeySetting formatTitle{UIFormatKeys::UI_FORMAT_MAIL_TITLE};
    UILocaleKeySetting formatSentDate{UIFormatKeys::UI_FORMAT_MAIL_SENT_DATE};
    Engine::Ref<TextWrapper> textSenderName;
    Engine::Ref<TextWrapper> textTitle;
    Engine::Ref<TextWrapper> textSentDate;
    std::vector<Engine::Ref<Engine::SceneObject>> readObjects;
    std::vector<Engine::Ref<Engine::SceneObject>> unreadObjects;
    Engine::Ref<Engine::SceneObject> iconNotifyClaim;

protected:
    void UpdateData() override;
    void OnDestroy() override;
};

class UIMailListSelectionManager
    : public UISelectionManager<MailListEntry, UIMailListEntry, MailListEntryEvent, UIMailListEntryEvent> {};

/// Asks where the items of claimed mail go: the backpack (true) or the user's global store (false). It stays open
/// until the answer's response hides it; a full backpack disables the backpack button.
class UIMailSelectStore : public UIBase {
public:
    Engine::Ref<Engine::Button> storeBackpackButton;
    Engine::Ref<Engine::Button> storeGlobalButton;
    Engine::Ref<TextWrapper> message;

    void ShowDialog(std::function<void(bool)> onSelectStore);
    void OnClickStoreBackpack();
    void OnClickStoreGlobal();
    void ItemsOverwhelming();

protected:
    void OnDestroy() override;

private:
    std::function<void(bool)> _onSelectStore;
};

/// The reader: the selected mail with its attachments; claims or deletes it. Only the answer to the latest read is
/// shown: refreshes read two mails and the answers may cross.
class UIMail : public UIBase {
public:
    UILocaleKeySetting formatSenderName{UIFormatKeys::UI_FORMAT_MAIL_SENDER_NAME};
    UILocaleKeySetting formatTitle{UIFormatKeys::UI_FORMAT_MAIL_TITLE};
    UILocaleKeySetting formatContent{UIFormatKeys::UI_FORMAT_MAIL_CONTENT};
    UILocaleKeySetting formatSentDate{UIFormatKeys::UI_FORMAT_MAIL_SENT_DATE};
    UILocaleKeySetting formatSoftCurrency{UIFormatKeys::UI_FORMAT_SOFT_CURRENCY};
    UILocaleKeySetting formatHardCurrency{UIFormatKeys::UI_FORMAT_HARD_CURRENCY};
    Engine::Ref<TextWrapper> textSenderName;
    Engine::Ref<TextWrapper> textTitle;
    Engine::Ref<TextWrapper> textContent;
    Engine::Ref<TextWrapper> textSentDate;
    Engine::Ref<UIRewarding> uiRewarding;
    Engine::Ref<UIMailList> uiMailList;
    Engine::Ref<Engine::Button> btnReceive;
    std::vector<Engine::Ref<Engine::SceneObject>> noRewardObjects;
    std::vector<Engine::Ref<Engine::SceneObject>> hasSoftCurrencyObjects;
    std::vector<Engine::Ref<Engine::SceneObject>> hasHardCurrencyObjects;
    std::vector<Engine::Ref<Engine::SceneObject>> readObjects;
    std::vector<Engine::Ref<Engine::SceneObject>> unreadObjects;
    std::vector<Engine::Ref<Engine::SceneObject>> claimObjects;
    std::vector<Engine::Ref<Engine::SceneObject>> unclaimObjects;
    Engine::AuthoredEvent<> onMailEmpty;
    Engine::AuthoredEvent<> onReadMail;
    Engine::AuthoredEvent<> onClaimMailItems;
    Engine::AuthoredEvent<> onDeleteMail;
    LanguageTextSetting noSelectedMailSender{"N/A"};
    LanguageTextSetting noSelectedMailTitle{"NO SELECTED MAIL"};
    LanguageTextSetting noSelectedMailContent{"Please select a mail to read"};

    const std::string& MailId() const { return _mailId; }
    /// Reads that mail.
    void SetMailId(const std::string& id);
    /// The mail last read; empty before the first.
    const std::optional<Korvane::Mail>& Mail() const { return _mail; }

    void ReadMail();
    void OnClickClaimItems();
    void OnClickDelete();
    virtual void UpdateData(const Korvane::Mail* mail);
    static bool IsNotHaveReward(const Korvane::Mail* mail);
    static std::string ContentMailMessage(const Korvane::Mail& mail);

protected:
    void OnDestroy() override;
    void ReadMailCallback(const std::string& requestedId, Engine::ResponseHandlerData& requestHandler,
                          Engine::ResponseCode responseCode, const ResponseReadMailMessage& response);
    void ClaimMailItemsCallback(Engine::ResponseHandlerData& requestHandler, Engine::ResponseCode responseCode,
                                const ResponseClaimMailItemsMessage& response);
    void DeleteMailCallback(Engine::ResponseHandlerData& requestHandler, Engine::ResponseCode responseCode,
                            const ResponseDeleteMailMessage& response);

private:
    void SendClaim(bool isPickupToBackpack);

    std::string _mailId;
    std::optional<Korvane::Mail> _mail;
};

/// The mailbox: lists the user's mail, opens the selected one in the reader, claims or deletes them all.
class UIMailList : public UIBase {
public:
    Engine::Ref<Engine::SceneObject> listEmptyObject;
    Engine::Ref<UIMail> uiDialog;
    Engine::Ref<UIMailListEntry> uiPrefab;
    Engine::Ref<Engine::Transform> uiContainer;
    Engine::Ref<Engine::Button> claimAllButton;
    Engine::Ref<UIMailSelectStore> uiMailSelectStore;
    Engine::Ref<UIMailDialogExchangeUnlockable> uiMailDialogExchangeUnlockable;
    Engine::AuthoredEvent<> onRefresh;
    Engine::AuthoredEvent<> onClaimAllMailsItems;
    Engine::AuthoredEvent<> onDeleteAllMails;
    bool onlyNewMails = false;

    UIList& CacheList();
    UIMailListSelectionManager& CacheSelectionManager();

    void Refresh();
    void OnClickClaimAll();
    void OnClickDeleteAll();
    /// True for the full-backpack answer, after turning the store question to its full state.
    bool ResponseOverwhelming(UITextKeys message);
    static bool IsCanClaimAll(const std::vector<MailListEntry>& list);
    /// The success message of a claim, or the exchange dialog with it as its completion.
    void ShowClaimed(const std::vector<MailExchangeUnlockable>& exchanged);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    virtual void OnDialogHide();
    virtual void OnSelect(Engine::Ref<UIMailListEntry> ui);
    virtual void OnDeselect(Engine::Ref<UIMailListEntry> ui);
    virtual void MailListCallback(Engine::ResponseHandlerData& requestHandler, Engine::ResponseCode responseCode,
                                  const ResponseMailListMessage& response);
    virtual void ClaimAllCallback(Engine::ResponseHandlerData& requestHandler, Engine::ResponseCode responseCode,
                                  const ResponseClaimAllMailsItemsMessage& response);
    virtual void DeleteAllCallback(Engine::ResponseHandlerData& requestHandler, Engine::ResponseCode responseCode,
                                   const ResponseDeleteAllMailsMessage& response);

private:
    void SubscribeSelection();
    void ClearSelection();

    Engine::Ref<UIList> _cacheList;
    Engine::Ref<UIMailListSelectionManager> _cacheSelectionManager;
};

}  // namespace Korvane
