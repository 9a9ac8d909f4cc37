#include "engine/device/store_billing.h"
#include "device_fixture.h"
#include "engine/base/scheduler.h"

#include <gtest/gtest.h>

#include <fstream>

#include <memory>
#include <string>
#include <vector>

namespace {

using Engine::ScriptedStoreBilling;
using Engine::StoreTransaction;
using Engine::StoreTransactionState;

/// What one store raised, in order.
struct Heard {
    std::vector<std::string> initialized;
    std::vector<StoreTransaction> transactions;
    Engine::Object owner;

    explicit Heard(Engine::IStoreBilling& store)
    {
        store.onInitializeComplete.AddListener(
            owner, [this](const Engine::StoreInitializeResult& result, const std::string& error) {
                std::string line = error.empty() ? "ok" : "error " + error;
                for (const Engine::StoreProduct& product : result.products)
                    line += " " + product.ToString();
                for (const std::string& id : result.invalidProductIds)
                    line += " invalid " + id;
                initialized.push_back(line);
            });
        store.onTransactionStateChange.AddListener(owner, [this](const std::vector<StoreTransaction>& list) {
            transactions.insert(transactions.end(), list.begin(), list.end());
        });
    }
};

class StoreBillingTest : public device_test::TempFolderTest {
protected:
    void TearDown() override
    {
        Engine::StoreBilling::Install(nullptr);
        Engine::Scheduler::RunUpdatePhase();
        TempFolderTest::TearDown();
    }
};

TEST_F(StoreBillingTest, TheDesktopDefaultOffersNothing)
{
    Engine::IStoreBilling& store = Engine::StoreBilling::Installed();
    EXPECT_EQ(store.Kind(), Engine::StoreKind::None);
    EXPECT_FALSE(store.IsAvailable());
    EXPECT_FALSE(store.CanMakePayments());
    EXPECT_FALSE(store.Buy("1", 1));
    EXPECT_TRUE(store.Products().empty());
    auto scripted = std::make_shared<ScriptedStoreBilling>();
    Engine::StoreBilling::Install(scripted);
    EXPECT_EQ(&Engine::StoreBilling::Installed(), scripted.get());
    Engine::StoreBilling::Install(nullptr);
    EXPECT_FALSE(Engine::StoreBilling::Installed().IsAvailable());
}

TEST_F(StoreBillingTest, AnswersOnTheMainLoopWithReceiptsOfEachStore)
{
    ScriptedStoreBilling store;
    Heard heard(store);
    store.SetPrice("7", "฿35");
    EXPECT_FALSE(store.Buy("7", 1)) << "before the store knows the product";
    store.Initialize({{"7", "ios7", "", "and7"}, {"8", "ios8", "", "and8"}});
    EXPECT_TRUE(heard.initialized.empty()) << "never inside the call";
    Engine::Scheduler::RunUpdatePhase();
    ASSERT_EQ(heard.initialized, std::vector<std::string>{"ok 7 (฿35) invalid 8"});
    ASSERT_EQ(store.Products().size(), 1u);

    ASSERT_TRUE(store.Buy("7", 1));
    store.kind = Engine::StoreKind::Google;
    ASSERT_TRUE(store.Buy("7", 1));
    store.cancelNextPurchase = true;
    ASSERT_TRUE(store.Buy("7", 1));
    store.refuseNextBuy = true;
    EXPECT_FALSE(store.Buy("7", 1));
    EXPECT_TRUE(store.Buy("7", 1)) << "only the next one is refused";
    Engine::Scheduler::RunUpdatePhase();
    ASSERT_EQ(heard.transactions.size(), 4u);
    EXPECT_EQ(heard.transactions[0].state, StoreTransactionState::Purchased);
    EXPECT_EQ(heard.transactions[0].receipt, "fake-store:7:t1");
    EXPECT_EQ(heard.transactions[1].androidPurchaseData, "fake-store:7:t2");
    EXPECT_EQ(heard.transactions[1].androidSignature, "2t:7:erots-ekaf");
    EXPECT_TRUE(heard.transactions[1].receipt.empty());
    EXPECT_EQ(heard.transactions[2].state, StoreTransactionState::Failed);
    EXPECT_FALSE(heard.transactions[2].error.empty());

    store.Initialize({{"7"}});
    Engine::Scheduler::RunUpdatePhase();
    EXPECT_EQ(heard.transactions.size(), 4u) << "open purchases come with the first initialization only";

    store.initializeError = "no network";
    store.Initialize({{"7"}});
    Engine::Scheduler::RunUpdatePhase();
    EXPECT_EQ(heard.initialized.back(), "error no network");
    EXPECT_EQ(heard.transactions.size(), 4u) << "a failed initialization hands over nothing";
}

TEST_F(StoreBillingTest, AnUnfinishedPurchaseIsHandedOverAgainAlsoInTheNextRun)
{
    const auto file = _folder / "store.json";
    {
        ScriptedStoreBilling store(file);
        Heard heard(store);
        store.SetPrice("7", "$1");
        store.Initialize({{"7"}});
        Engine::Scheduler::RunUpdatePhase();
        ASSERT_TRUE(store.Buy("7", 1));
        ASSERT_TRUE(store.Buy("7", 1));
        Engine::Scheduler::RunUpdatePhase();
        ASSERT_EQ(heard.transactions.size(), 2u);
        store.SetReceiptVerification("t1", Engine::StoreReceiptVerification::Success);
        store.FinishTransactions({heard.transactions[0]});
        ASSERT_TRUE(store.Buy("7", 1));
    }
    Engine::Scheduler::RunUpdatePhase();  // the last answer of a store that is gone is dropped

    ScriptedStoreBilling next(file);
    Heard heard(next);
    next.SetPrice("7", "$1");
    next.Initialize({{"7"}});
    Engine::Scheduler::RunUpdatePhase();
    ASSERT_EQ(heard.transactions.size(), 2u);
    EXPECT_EQ(heard.transactions[0].transactionId, "t2");
    EXPECT_EQ(heard.transactions[1].transactionId, "t3");
    EXPECT_EQ(heard.transactions[0].receipt, "fake-store:7:t2");
    EXPECT_EQ(next.Records()[0].verification, "success");
    ASSERT_TRUE(next.Buy("7", 1));
    EXPECT_EQ(next.Records().back().transaction.transactionId, "t4") << "numbers go on";
}

TEST_F(StoreBillingTest, AScriptSetsUpTheStoreAndItsPurchasesStayInTheirFile)
{
    const auto write = [this](const std::string& name, const std::string& text) {
        std::ofstream(_folder / name) << text;
        return _folder / name;
    };
    std::string problem;
    const auto google = write("google.json", R"({"kind": "Google", "prices": {"2": "$0.99", "3": 5},
        "canMakePayments": false})");
    const auto store = ScriptedStoreBilling::FromScript(google, _folder / "kept.json", problem);
    ASSERT_TRUE(store) << problem;
    EXPECT_EQ(store->Kind(), Engine::StoreKind::Google);
    EXPECT_TRUE(store->IsAvailable());
    EXPECT_FALSE(store->CanMakePayments());
    Heard heard(*store);
    store->Initialize({{"2"}, {"3"}});
    Engine::Scheduler::RunUpdatePhase();
    EXPECT_EQ(heard.initialized.back(), "ok 2 ($0.99) invalid 3") << "a price that is no text is none";
    ASSERT_TRUE(store->Buy("2", 1));
    EXPECT_EQ(ScriptedStoreBilling(_folder / "kept.json").Records().size(), 1u);

    for (const auto& [name, text] : {std::pair<const char*, const char*>{"list.json", "[]"},
                                     {"kind.json", R"({"kind": "Nokia"})"},
                                     {"cut.json", R"({"kind": )"}}) {
        problem.clear();
        EXPECT_FALSE(ScriptedStoreBilling::FromScript(write(name, text), _folder / "none.json", problem)) << name;
        EXPECT_NE(problem.find(name), std::string::npos) << problem;
    }
    problem.clear();
    EXPECT_FALSE(ScriptedStoreBilling::FromScript(_folder / "missing.json", {}, problem));
    EXPECT_NE(problem.find("cannot be read"), std::string::npos) << problem;
}

}  // namespace
