#pragma once

#include "engine/base/event.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

/// Which store a billing service belongs to; it decides the receipt form of its transactions.
enum class StoreKind { None, Apple, Google };

enum class StoreProductType { Consumable, NonConsumable, Subscription };

/// One product that a shop registers: its own id and the store's id on each platform.
struct StoreProductDefinition {
    std::string id;
    std::string iosId;
    std::string tvosId;
    std::string androidId;
    StoreProductType type = StoreProductType::Consumable;
};

/// A product as the store loaded it.
struct StoreProduct {
    std::string id;
    std::string localizedPrice;
    std::string ToString() const;
};

enum class StoreTransactionState { Purchasing, Purchased, Failed, Restored, Deferred, Refunded };
enum class StoreReceiptVerification { Success, Failed };

/// A purchase as the store reports it. The receipt is the store's own proof (Apple), the purchase data and its
/// signature Google's.
struct StoreTransaction {
    std::string transactionId;
    StoreTransactionState state = StoreTransactionState::Purchasing;
    std::string productId;
    std::string error;
    std::string receipt;
    std::string androidPurchaseData;
    std::string androidSignature;
};

struct StoreInitializeResult {
    std::vector<StoreProduct> products;
    std::vector<std::string> invalidProductIds;
};

/// A phone platform's store billing service. Its events are raised on the main loop, never inside the call that
/// caused them. A purchased transaction that is not finished is handed over again at the next start, so a paid
/// purchase survives a failed check or the end of the process.
class IStoreBilling {
public:
    virtual ~IStoreBilling() = default;
    virtual StoreKind Kind() const = 0;
    virtual bool IsAvailable() const = 0;
    virtual bool CanMakePayments() const = 0;
    /// Answered once through `onInitializeComplete`.
    virtual void Initialize(const std::vector<StoreProductDefinition>& products) = 0;
    /// The products of the last successful initialization.
    virtual std::vector<StoreProduct> Products() const = 0;
    /// False when the store refuses to start the purchase; otherwise its outcome is a state change.
    virtual bool Buy(const std::string& productId, int quantity) = 0;
    virtual void SetReceiptVerification(const std::string& transactionId, StoreReceiptVerification state) = 0;
    virtual void FinishTransactions(const std::vector<StoreTransaction>& transactions) = 0;

    /// The loaded products, or an error text.
    Event<const StoreInitializeResult&, const std::string&> onInitializeComplete;
    Event<const std::vector<StoreTransaction>&> onTransactionStateChange;
    /// The restored transactions, or an error text.
    Event<const std::vector<StoreTransaction>&, const std::string&> onRestorePurchasesComplete;
};

/// A store for tests and for trying the purchase road on a desktop: it knows the prices it was given, approves
/// every purchase (unless told to refuse or cancel the next one) with the receipt
/// "fake-store:{product id}:{transaction id}" (as Google: that text as purchase data and signed by writing it
/// backwards), and keeps unfinished purchases, in a file when given one: its first initialization hands over those
/// left open, also by an earlier run.
class ScriptedStoreBilling final : public IStoreBilling {
public:
    struct Record {
        StoreTransaction transaction;
        bool finished = false;
        std::string verification;  ///< "", "success" or "failed".
    };

    explicit ScriptedStoreBilling(std::filesystem::path file = {});

    /// A store set up by a script file, for a run driven from outside: {"kind": "Apple" or "Google", "prices":
    /// {product id: price text}, "available", "canMakePayments"}; its purchases are kept in `purchases`. Null, with
    /// the reason in `problem`, when the script cannot be read.
    static std::shared_ptr<ScriptedStoreBilling> FromScript(const std::filesystem::path& script,
                                                            std::filesystem::path purchases, std::string& problem);

    StoreKind kind = StoreKind::Apple;
    bool available = true;
    bool canMakePayments = true;
    /// The next Buy answers false.
    bool refuseNextBuy = false;
    /// The next purchase ends in the failed state, as when the user cancels it.
    bool cancelNextPurchase = false;
    /// Initialization fails with this text when not empty.
    std::string initializeError;

    void SetPrice(const std::string& productId, const std::string& localizedPrice);
    const std::vector<Record>& Records() const { return _records; }
    std::vector<std::string> InitializedIds() const { return _initializedIds; }

    StoreKind Kind() const override { return kind; }
    bool IsAvailable() const override { return available; }
    bool CanMakePayments() const override { return canMakePayments; }
    void Initialize(const std::vector<StoreProductDefinition>& products) override;
    std::vector<StoreProduct> Products() const override { return _products; }
    bool Buy(const std::string& productId, int quantity) override;
    void SetReceiptVerification(const std::string& transactionId, StoreReceiptVerification state) override;
    void FinishTransactions(const std::vector<StoreTransaction>& transactions) override;

private:
    void Load();
    void Save() const;
    Record* Find(const std::string& transactionId);

    std::filesystem::path _file;
    std::vector<std::pair<std::string, std::string>> _prices;
    std::vector<StoreProduct> _products;
    std::vector<std::string> _initializedIds;
    std::vector<Record> _records;
    int _nextTransaction = 1;
    bool _handedOver = false;
    /// Answers posted to the main loop are dropped once the store is gone.
    std::shared_ptr<int> _alive = std::make_shared<int>();
};

namespace StoreBilling {
/// The installed store; the desktop default is unavailable (shops then show their display prices).
IStoreBilling& Installed();
/// Installs a platform's store; null goes back to the unavailable default.
void Install(std::shared_ptr<IStoreBilling> store);
}  // namespace StoreBilling

}  // namespace Engine
