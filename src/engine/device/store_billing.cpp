/*
 * Provides the process-wide store billing service, with an unavailable default and a scripted
 * store that plays a purchase through without a real one. In the scripted store, Initialize
 * matches the registered products with known prices, Buy accepts only products matched that way,
 * and FinishTransactions closes the resulting record. Results reach listeners through events
 * posted to the main loop, after the call that caused them has returned. The records and the
 * transaction counter are written to the file after each change and read back by the constructor,
 * which is how an open purchase reaches a later run.
 */
#include "engine/device/store_billing.h"

#include "engine/base/file_io.h"
#include "engine/base/log.h"
#include "engine/base/process_reset.h"
#include "engine/base/scheduler.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace Engine {

namespace store_billing_cpp {

constexpr std::string_view LogTag = "Engine.StoreBilling";

/// The desktop has no store: nothing is offered, nothing can be paid.
class Unavailable final : public IStoreBilling {
public:
    StoreKind Kind() const override { return StoreKind::None; }
    bool IsAvailable() const override { return false; }
    bool CanMakePayments() const override { return false; }
    void Initialize(const std::vector<StoreProductDefinition>&) override {}
    std::vector<StoreProduct> Products() const override { return {}; }
    bool Buy(const std::string&, int) override { return false; }
    void SetReceiptVerification(const std::string&, StoreReceiptVerification) override {}
    void FinishTransactions(const std::vector<StoreTransaction>&) override {}
};

std::shared_ptr<IStoreBilling>& Current()
{
    static std::shared_ptr<IStoreBilling> current;
    return current;
}

// Dropping the pointer on a process reset brings back the unavailable default.
const ProcessReset::Registration reset{"store billing", [] { Current().reset(); }};

// A key of the wrong type makes json.value throw, which Load catches; a missing key just takes its
// default. The state is not in the file: only purchased transactions are ever recorded, so each
// one comes back as Purchased.
void ReadRecords(const nlohmann::json& json, std::vector<ScriptedStoreBilling::Record>& records, int& next)
{
    next = json.value("next", 1);
    const nlohmann::json list = json.value("records", nlohmann::json::array());
    for (const nlohmann::json& entry : list) {
        if (!entry.is_object())
            continue;
        ScriptedStoreBilling::Record record;
        record.transaction.transactionId = entry.value("transactionId", "");
        record.transaction.productId = entry.value("productId", "");
        record.transaction.state = StoreTransactionState::Purchased;
        record.transaction.receipt = entry.value("receipt", "");
        record.transaction.androidPurchaseData = entry.value("purchaseData", "");
        record.transaction.androidSignature = entry.value("signature", "");
        record.finished = entry.value("finished", false);
        record.verification = entry.value("verification", "");
        records.push_back(std::move(record));
    }
}

}  // namespace store_billing_cpp

std::string StoreProduct::ToString() const
{
    return id + " (" + localizedPrice + ")";
}

ScriptedStoreBilling::ScriptedStoreBilling(std::filesystem::path file) : _file(std::move(file))
{
    Load();
}

std::shared_ptr<ScriptedStoreBilling> ScriptedStoreBilling::FromScript(const std::filesystem::path& script,
                                                                       std::filesystem::path purchases,
                                                                       std::string& problem)
{
    const std::optional<std::string> text = FileIo::ReadWholeFile(script, nullptr, 1 << 20);
    if (!text) {
        problem = "the store script " + script.string() + " cannot be read";
        return nullptr;
    }
    const nlohmann::json json = nlohmann::json::parse(*text, nullptr, false);
    // A missing kind counts as Apple, while anything that is not an object gives an empty kind and
    // is refused below.
    const std::string kind = json.is_object() ? json.value("kind", std::string("Apple")) : std::string();
    if (!json.is_object() || (kind != "Apple" && kind != "Google")) {
        problem = "the store script " + script.string() + " holds no JSON object with the kind Apple or Google";
        return nullptr;
    }
    // The constructor already reads the purchases file here, so the settings below are applied to
    // a store that has its old records.
    auto store = std::make_shared<ScriptedStoreBilling>(std::move(purchases));
    store->kind = kind == "Google" ? StoreKind::Google : StoreKind::Apple;
    // Only a literal false turns a flag off; a missing key or a value of another type counts as
    // true.
    const auto flag = [&json](const char* key) {
        const auto found = json.find(key);
        return found == json.end() || !found->is_boolean() || found->get<bool>();
    };
    store->available = flag("available");
    store->canMakePayments = flag("canMakePayments");
    if (const auto prices = json.find("prices"); prices != json.end() && prices->is_object())
        for (const auto& [id, price] : prices->items())
            if (price.is_string())
                store->SetPrice(id, price.get<std::string>());
    return store;
}

// Replaces the price of a known id or adds a new one. Products already loaded keep their old price
// until the next Initialize, because they hold copies.
void ScriptedStoreBilling::SetPrice(const std::string& productId, const std::string& localizedPrice)
{
    for (auto& [id, price] : _prices)
        if (id == productId) {
            price = localizedPrice;
            return;
        }
    _prices.emplace_back(productId, localizedPrice);
}

void ScriptedStoreBilling::Initialize(const std::vector<StoreProductDefinition>& products)
{
    StoreInitializeResult result;
    _initializedIds.clear();
    for (const StoreProductDefinition& definition : products) {
        _initializedIds.push_back(definition.id);
        const auto price = std::find_if(_prices.begin(), _prices.end(),
                                        [&definition](const auto& entry) { return entry.first == definition.id; });
        // A product without a price is reported as invalid and cannot be bought. With a price for
        // "a" only, registering "a" and "b" gives one product and one invalid id.
        if (price == _prices.end())
            result.invalidProductIds.push_back(definition.id);
        else
            result.products.push_back(StoreProduct{definition.id, price->second});
    }
    // Copied now, so that changing initializeError before the posted answer runs does not alter
    // this result.
    std::string error = initializeError;
    // A failed initialization leaves the products of the last successful one in place, and Buy
    // goes on accepting them.
    if (error.empty())
        _products = result.products;
    // As a phone store does, the purchases left open by an earlier run come with the first initialization.
    std::vector<StoreTransaction> unfinished;
    // The hand-over happens once per store object, and a failed initialization does not use it up:
    // if the first call fails and the second succeeds, the second delivers the open purchases.
    if (error.empty() && !_handedOver) {
        _handedOver = true;
        for (const Record& record : _records)
            if (!record.finished)
                unfinished.push_back(record.transaction);
    }
    // The posted function holds a bare this, so it must test the token before touching any member;
    // the token expires when the store is destroyed.
    const std::weak_ptr<int> alive = _alive;
    MainThread::Post([this, alive, result = std::move(result), error, unfinished = std::move(unfinished)] {
        if (alive.expired())
            return;
        // Listeners hear about the products first, so they can look them up when the open
        // transactions follow.
        onInitializeComplete.Invoke(error.empty() ? result : StoreInitializeResult{}, error);
        if (error.empty() && !unfinished.empty())
            onTransactionStateChange.Invoke(unfinished);
    });
}

bool ScriptedStoreBilling::Buy(const std::string& productId, int quantity)
{
    // Checks the loaded products and not the price list, so each purchase is refused until an
    // initialization has succeeded.
    const bool known = std::any_of(_products.begin(), _products.end(),
                                   [&productId](const StoreProduct& product) { return product.id == productId; });
    if (refuseNextBuy || !known || quantity < 1) {
        // Any refusal uses up the flag, also one for an unknown product or a quantity below 1.
        // cancelNextPurchase is left alone and waits for the next accepted purchase.
        refuseNextBuy = false;
        return false;
    }
    StoreTransaction transaction;
    // The counter is saved with the records, so a later run does not hand out the same id again;
    // cancelled purchases use up a number too.
    transaction.transactionId = "t" + std::to_string(_nextTransaction++);
    transaction.productId = productId;
    if (cancelNextPurchase) {
        cancelNextPurchase = false;
        transaction.state = StoreTransactionState::Failed;
        transaction.error = "The user cancelled the purchase";
    } else {
        transaction.state = StoreTransactionState::Purchased;
        // For product "gems" and transaction "t1" the proof is "fake-store:gems:t1", and the
        // Google signature is "1t:smeg:erots-ekaf".
        const std::string proof = "fake-store:" + productId + ":" + transaction.transactionId;
        if (kind == StoreKind::Google) {
            transaction.androidPurchaseData = proof;
            transaction.androidSignature = std::string(proof.rbegin(), proof.rend());
        } else {
            transaction.receipt = proof;
        }
        // Only approved purchases are recorded; a cancelled one is reported once and never handed
        // over again.
        _records.push_back(Record{transaction, false, {}});
    }
    // Written before the event is posted, so a purchase is already on file if the process ends
    // before its listeners run.
    Save();
    const std::weak_ptr<int> alive = _alive;
    MainThread::Post([this, alive, transaction] {
        if (!alive.expired())
            onTransactionStateChange.Invoke({transaction});
    });
    return true;
}

// Returns null for an unknown id. The pointer goes into _records, and a later Buy may move that
// storage, so use it at once.
ScriptedStoreBilling::Record* ScriptedStoreBilling::Find(const std::string& transactionId)
{
    for (Record& record : _records)
        if (record.transaction.transactionId == transactionId)
            return &record;
    return nullptr;
}

// Only notes the outcome of the check. The purchase stays open, and is handed over again by a
// later run, until FinishTransactions names it.
void ScriptedStoreBilling::SetReceiptVerification(const std::string& transactionId, StoreReceiptVerification state)
{
    if (Record* record = Find(transactionId))
        record->verification = state == StoreReceiptVerification::Success ? "success" : "failed";
    Save();
}

void ScriptedStoreBilling::FinishTransactions(const std::vector<StoreTransaction>& transactions)
{
    // Ids without a record, such as those of cancelled purchases, are passed over. Finished
    // records stay in the list and in the file; the flag only keeps them out of the hand-over.
    for (const StoreTransaction& transaction : transactions)
        if (Record* record = Find(transaction.transactionId))
            record->finished = true;
    Save();
}

// A store without a path lives in memory only, and a file that cannot be read, as on the first
// run, silently leaves it empty.
void ScriptedStoreBilling::Load()
{
    if (_file.empty())
        return;
    const std::optional<std::string> text = FileIo::ReadWholeFile(_file, nullptr, 1 << 20);
    if (!text)
        return;
    const nlohmann::json json = nlohmann::json::parse(*text, nullptr, false);
    if (!json.is_object()) {
        Log::Warning(store_billing_cpp::LogTag, "The scripted store's file {} is unreadable; it starts empty",
                     _file.string());
        return;
    }
    try {
        store_billing_cpp::ReadRecords(json, _records, _nextTransaction);
    } catch (const nlohmann::json::exception& error) {
        Log::Warning(store_billing_cpp::LogTag, "The scripted store's file {} is unreadable ({}); it starts empty",
                     _file.string(), error.what());
        // Entries read before the exception are already in the list, so they are dropped to avoid
        // starting with half a file.
        _records.clear();
    }
}

// Writes the whole list each time. A failed write is only logged, and the store carries on with
// what it has in memory.
void ScriptedStoreBilling::Save() const
{
    if (_file.empty())
        return;
    nlohmann::json records = nlohmann::json::array();
    for (const Record& record : _records)
        records.push_back({{"transactionId", record.transaction.transactionId},
                           {"productId", record.transaction.productId},
                           {"receipt", record.transaction.receipt},
                           {"purchaseData", record.transaction.androidPurchaseData},
                           {"signature", record.transaction.androidSignature},
                           {"finished", record.finished},
                           {"verification", record.verification}});
    const nlohmann::json json{{"next", _nextTransaction}, {"records", records}};
    if (const FileIo::FileResult written = FileIo::ReplaceFile(_file, json.dump(2)); !written)
        Log::Warning(store_billing_cpp::LogTag, "Could not keep the scripted store's purchases: {}", written.error);
}

IStoreBilling& StoreBilling::Installed()
{
    static store_billing_cpp::Unavailable unavailable;
    // The reference is only good while this store stays installed, since Install and the reset let
    // go of the pointer behind it.
    if (const auto& current = store_billing_cpp::Current())
        return *current;
    return unavailable;
}

void StoreBilling::Install(std::shared_ptr<IStoreBilling> store)
{
    store_billing_cpp::Current() = std::move(store);
}

}  // namespace Engine
