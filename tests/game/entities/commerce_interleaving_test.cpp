/*
 * Drives deals, shops and duels between two networked players with seeded random commands and
 * checks that nothing is created or lost. Progress reads the server's characters and sends the
 * command that moves a trade forward, while Anything sends commands without regard to state. A run
 * adds up both players' holdings, plays its steps, lets one side leave if the seed's entry says
 * so, closes what is still open and adds up again. Item totals must match exactly, and the
 * currency may fall only by the tax the ledger has gathered from the server's log calls. A further
 * test checks that the guided steps alone do complete deals and sales.
 */
#include "player_net_fixture.h"

#include "support/recording_server_log.h"

#include "game/character/player_character_data_extensions.h"
#include "game/data/items/usable_items.h"
#include "game/entities/player/player_character_dealing_component.h"
#include "game/entities/player/player_character_dueling_component.h"
#include "game/entities/player/player_character_vending_component.h"

#include "engine/base/binary.h"
#include "engine/net/net_client.h"
#include "engine/net/network_types.h"

#include <fmt/core.h>

#include <array>
#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace commerce_interleaving_test {

using namespace player_net_fixture;
using Korvane::DealingState;
namespace Money = Korvane::PlayerCharacterDataExtensions;

/// Adds up the tax of every deal that went through: the giver pays its offer plus the rule's tax on its items.
class TaxLedger : public Korvane::RecordingServerLogHandlers {
public:
    // Compared at the end with the currency missing from the two players' total, so it has to
    // cover each deal of the run.
    int64_t taxes = 0;
    int exchanges = 0;
    int sales = 0;

    // Works the tax out again from the items handed over, using the instance's own rule. The
    // currency in the deal is left out because it only moves from one player to the other and does
    // not change their sum.
    void LogExchangeDealingItemsAndSoftCurrency(const Korvane::IPlayerCharacterData& giver,
                                                const Korvane::IPlayerCharacterData& receiver, int32_t softCurrency,
                                                const std::vector<Korvane::CharacterItem>& items) override
    {
        Korvane::DealingCharacterItems offered;
        offered.assign(items.begin(), items.end());
        if (const Engine::Ref<Korvane::GameInstance> instance = Korvane::GameInstance::Singleton())
            taxes += instance->GameplayRule()->GetDealingTax(offered);
        ++exchanges;
    }
    // Adds nothing to the taxes: the final check expects a buyer's payment to reach the seller in
    // full.
    void LogSellVendingItem(const Korvane::IPlayerCharacterData&, const Korvane::IPlayerCharacterData&,
                            const Korvane::CharacterItem&, int32_t) override
    {
        ++sales;
    }
};

/// What one player holds: each item's amount and the soft currency.
struct Holdings {
    // Same order as the fixture's goods: index 0 is the herb, index 1 the ore.
    std::array<int64_t, 2> items{0, 0};
    int64_t gold = 0;

    // Lets both players, or a leaver's last state and the one who stayed, be compared as a single
    // total.
    Holdings& operator+=(const Holdings& other)
    {
        for (std::size_t i = 0; i < items.size(); ++i)
            items[i] += other.items[i];
        gold += other.gold;
        return *this;
    }
};

// The seed drives one generator for the choice of commands, their amounts and the frames between
// them, so a failing run can be repeated from these two values.
struct SeededRun {
    uint32_t seed;
    int disconnectStep;  ///< Steps or more: nobody leaves.
};

// GoogleTest finds this by argument-dependent lookup and uses it to print the parameter in its
// messages.
void PrintTo(const SeededRun& run, std::ostream* out)
{
    *out << "seed " << run.seed << ", leaving at step " << run.disconnectStep;
}

// The loop counts from 0 to 59, so a leaving step of 60 is never met.
constexpr int Steps = 60;

/// Two players on one server send deal, vend and duel commands in a seeded random order: in turn, out of turn,
/// repeated, forged on the other's objects, and one of them leaves at the chosen step. Items are never made or lost,
/// and the currency only shrinks by the deals' tax.
class CommerceInterleavingTest : public PlayerNetTest, public ::testing::WithParamInterface<SeededRun> {
protected:
    void SetUp() override
    {
        PlayerNetTest::SetUp();
        rule = instance->gameplayRule.As<Korvane::DefaultGameplayRule>();
        // With no tax rate the ledger could stay at 0, and the currency check would say little
        // about the tax.
        rule->taxByItemPriceRate = 0.3f;
        // Countdown and duel take 0.8 s together, short enough for a duel to run out in the
        // closing frames, where the test expects none to be left.
        instance->duelingCountDownDuration = 0.2f;
        instance->duelingDuration = 0.6f;
        ledger = Engine::MakeShared<TaxLedger>();
        Korvane::GameInstance::SetServerLogHandlers(ledger);
        goods[0] = Item<Korvane::JunkItem>("herb");
        goods[0]->sellPrice = 7;
        goods[1] = Item<Korvane::JunkItem>("ore");
        goods[1]->sellPrice = 25;
        // Both players start with some of everything, so either can offer, sell or pay. The totals
        // to keep are 17 herbs, 12 ore and 650 currency.
        Give(*a, *goods[0], 12);
        Give(*a, *goods[1], 3);
        Give(*b, *goods[0], 5);
        Give(*b, *goods[1], 9);
        Money::ChangeCharacterSoftCurrency(*a, 400);
        Money::ChangeCharacterSoftCurrency(*b, 250);
        // Kept apart from the characters because a or b becomes null when its client leaves, and
        // later commands still have to name that object.
        aId = a->GetObjectId();
        bId = b->GetObjectId();
        Frames(3);
    }

    void TearDown() override
    {
        Korvane::GameInstance::SetServerLogHandlers({});
        ledger = {};
        rule = {};
        PlayerNetTest::TearDown();
    }

    // Callers pass a and b, the server's characters, so the result is what the server holds and
    // not what a client believes.
    Holdings Held(NetPlayer& player) const
    {
        Holdings held;
        for (std::size_t i = 0; i < goods.size(); ++i)
            held.items[i] = Count(player, *goods[i]);
        held.gold = Money::GetCharacterSoftCurrency(player);
        return held;
    }

    /// A command call on the other's component, sent from this client's own connection: the server must drop it.
    static void Forge(LocalManager& client, const Engine::NetworkBehaviour& target, uint8_t callIndex)
    {
        // Writes the object id, the behaviour index and the call index in that order. No arguments
        // follow, so this fits only calls that take none.
        client.Client()->SendMessage(Engine::ObjectMessages::Call, 0, Engine::DeliveryMethod::ReliableOrdered,
                                     [&](Engine::BinaryWriter& w) {
                                         w.PutPackedUInt(target.GetObjectId());
                                         w.PutByte(target.BehaviourIndex());
                                         w.PutByte(callIndex);
                                     });
    }

    /// The next step of a deal, a sale or a duel as the server sees it, so that each of them also runs to its end.
    void Progress(std::mt19937& random, int actor)
    {
        // After one side has left, a or b is null and the references below could not be formed.
        // Anything can work without the other side, but the actor itself must still be there,
        // which the test's loop sees to.
        if (!a || !b)
            return Anything(random, actor);
        // self and other are the server's characters and are only read, to learn the true state.
        // own and otherOwn are the clients' copies, and the commands go out through them.
        NetPlayer& self = actor == 0 ? *a : *b;
        NetPlayer& other = actor == 0 ? *b : *a;
        const Engine::Ref<NetPlayer>& own = actor == 0 ? aOwn : bOwn;
        const Engine::Ref<NetPlayer>& otherOwn = actor == 0 ? bOwn : aOwn;
        // Three draws in six go to deals, two to shops and one to duels, since a deal needs the
        // most steps to finish.
        switch (std::array{0, 0, 0, 1, 1, 2}[random() % 6]) {
            case 0: {
                // One deal passes through the branches in order: self asks, the other accepts,
                // self offers or locks with even odds, the other locks if it is still dealing,
                // then self confirms. The other's confirm comes when a later step makes it the
                // actor.
                const DealingState state = self.Dealing->DealingState();
                const DealingState partnerState = other.Dealing->DealingState();
                if (!self.Dealing->DealingCharacter())
                    own->Dealing->CallCmdSendDealingRequest(other.GetObjectId());
                else if (state == DealingState::None)
                    otherOwn->Dealing->CallCmdAcceptDealingRequest();
                else if (state == DealingState::Dealing && random() % 2 == 0)
                    OfferSomething(random, self, *own);
                else if (state == DealingState::Dealing)
                    own->Dealing->CallCmdLockDealing();
                else if (partnerState == DealingState::Dealing)
                    otherOwn->Dealing->CallCmdLockDealing();
                else
                    own->Dealing->CallCmdConfirmDealing();
                break;
            }
            case 1:
                // The other side keeps the shop and self is the customer: open it, subscribe, then
                // buy. The index is 0 to 2, which matches the three entries a listing may hold but
                // can lie past the end of a shorter one.
                if (!other.Vending->Data().isStarted)
                    otherOwn->Vending->CallCmdStartVending("stall", Listing(random, other));
                else if (!self.Vending->Store())
                    own->Vending->CallCmdSubscribe(other.GetObjectId());
                else
                    own->Vending->CallCmdBuyItem(static_cast<int32_t>(random() % 3));
                break;
            default:
                if (!self.Dueling->DuelingCharacter())
                    own->Dueling->CallCmdSendDuelingRequest(other.GetObjectId());
                else
                    otherOwn->Dueling->CallCmdAcceptDuelingRequest();
                break;
        }
    }

    // self is the server's character, read for what is really in the bag; own is the client's copy
    // that sends the command. One draw in three offers currency, the others an item.
    void OfferSomething(std::mt19937& random, NetPlayer& self, NetPlayer& own)
    {
        if (random() % 3 == 0) {
            // Gives -20 to 279. The cast comes before the subtraction because the generator's
            // values are unsigned and would wrap instead of going below zero.
            own.Dealing->CallCmdSetDealingSoftCurrency(static_cast<int64_t>(random() % 300) - 20);
            return;
        }
        // An empty bag has to end here, since the count is the divisor of the draw below.
        const int count = self.NonEquipItems().Count();
        if (count == 0)
            return;
        // For a stack of 12 the amount drawn below runs from 0 to 14, so offers of nothing and of
        // up to two too many both occur.
        const Korvane::CharacterItem entry = self.NonEquipItems().Get(static_cast<int>(random() % count));
        // Now and then more than the stack holds.
        own.Dealing->CallCmdSetDealingItem(entry.id, static_cast<int32_t>(random() % (entry.amount + 3)));
    }

    // Takes up to three stacks in bag order, as the server sees them. An empty bag gives an empty
    // listing, which is sent all the same.
    Korvane::StartVendingItems Listing(std::mt19937& random, NetPlayer& seller)
    {
        Korvane::StartVendingItems listing;
        const int count = seller.NonEquipItems().Count();
        // For a stack of 5 the amount is 1 to 7; the price is -10 to 109 whatever the item.
        for (int i = 0; i < count && listing.size() < 3; ++i) {
            const Korvane::CharacterItem entry = seller.NonEquipItems().Get(i);
            // Amounts beyond the stack and negative prices are in the mix.
            listing.push_back({entry.id, static_cast<int32_t>(1 + random() % (entry.amount + 2)),
                               static_cast<int32_t>(random() % 120) - 10});
        }
        return listing;
    }

    /// Any command of one side, in or out of turn; the other side may have left already.
    void Anything(std::mt19937& random, int actor)
    {
        // May be null once that side has left. The cases that need the object test it first, and
        // the rest use the stored id.
        const Engine::Ref<NetPlayer>& other = actor == 0 ? b : a;
        NetPlayer& self = actor == 0 ? *a : *b;
        const Engine::ObjectId otherId = actor == 0 ? bId : aId;
        const Engine::Ref<NetPlayer>& own = actor == 0 ? aOwn : bOwn;
        LocalManager& client = *clients[static_cast<std::size_t>(actor)];
        // Each value has the same chance; only 15 reaches the default branch.
        switch (random() % 16) {
            case 0:
                // One request in four names the sender itself as the partner.
                own->Dealing->CallCmdSendDealingRequest(random() % 4 == 0 ? self.GetObjectId() : otherId);
                break;
            case 1:
                own->Dealing->CallCmdAcceptDealingRequest();
                break;
            case 2:
                own->Dealing->CallCmdDeclineDealingRequest();
                break;
            case 3:
                OfferSomething(random, self, *own);
                break;
            case 4:
                own->Dealing->CallCmdLockDealing();
                break;
            case 5:
                own->Dealing->CallCmdConfirmDealing();
                break;
            case 6:
                own->Dealing->CallCmdCancelDealing();
                break;
            case 7:
                own->Vending->CallCmdStartVending("stall", Listing(random, self));
                break;
            case 8:
                own->Vending->CallCmdStopVending();
                break;
            case 9:
                own->Vending->CallCmdSubscribe(otherId);
                break;
            case 10:
                // Gives -1 to 3, one below the first entry and one past the last of a full
                // listing.
                own->Vending->CallCmdBuyItem(static_cast<int32_t>(random() % 5) - 1);
                break;
            case 11:
                own->Dueling->CallCmdSendDuelingRequest(random() % 4 == 0 ? self.GetObjectId() : otherId);
                break;
            case 12:
                own->Dueling->CallCmdAcceptDuelingRequest();
                break;
            case 13:
                own->Dueling->CallCmdDeclineDuelingRequest();
                break;
            case 14:
                // The other's accept, lock or confirm, and its shop's closing, forged by this client.
                if (other) {
                    Forge(client, *other->Dealing, static_cast<uint8_t>(std::array{1, 5, 6}[random() % 3]));
                    Forge(client, *other->Vending, 1);
                }
                break;
            default:
                if (other)
                    Forge(client, *other->Dueling, 1);
                break;
        }
    }

    Engine::Ref<Korvane::DefaultGameplayRule> rule;
    Engine::Ref<TaxLedger> ledger;
    std::array<Engine::Ref<Korvane::JunkItem>, 2> goods;
    Engine::ObjectId aId = 0;
    Engine::ObjectId bId = 0;
};

TEST_P(CommerceInterleavingTest, ItemsAndCurrencyOnlyChangeByTheTax)
{
    const SeededRun run = GetParam();
    std::mt19937 random(run.seed);
    Holdings before = Held(*a);
    before += Held(*b);
    Holdings gone;
    // -1 equals neither actor, so no step is skipped until somebody has left.
    int left = -1;
    std::vector<int> repeated;
    int lastActor = 0;
    bool lastWasProgress = true;
    for (int step = 0; step < Steps; ++step) {
        if (step == run.disconnectStep) {
            // What is on the way still arrives; then one side leaves with what it holds.
            Frames(4);
            left = static_cast<int>(random() % 2);
            // Has to be read before the client stops, because the server's character is gone
            // afterwards. The frames just before let commands on their way finish, so they cannot
            // change the holdings after this reading.
            gone = Held(left == 0 ? *a : *b);
            clients[static_cast<std::size_t>(left)]->StopClient();
            Frames(4);
            ASSERT_FALSE(left == 0 ? a : b) << "the server kept the leaver's character";
        }
        std::mt19937 replay = random;
        // A repeat keeps the actor and the kind of step from the last step that was carried out.
        // Step 0 has none before it, so it is never a repeat.
        const bool repeat = step > 0 && random() % 6 == 0;
        const int actor = repeat ? lastActor : static_cast<int>(random() % 2);
        // The leaver can send nothing any more. Its turns pass without running a frame.
        if (actor == left)
            continue;
        // Two fresh steps in three are guided ones, so that trades get far enough for the stray
        // commands to hit them midway.
        const bool progress = repeat ? lastWasProgress : random() % 3 != 0;
        if (progress)
            Progress(random, actor);
        else
            Anything(random, actor);
        // The second call follows with no frame in between, so the server has not yet dealt with
        // the first when this one is chosen and sent.
        if (repeat) {
            repeated.push_back(step);
            if (progress)
                Progress(replay, actor);
            else
                Anything(replay, actor);
        }
        lastActor = actor;
        lastWasProgress = progress;
        // With 0 frames the next step is chosen before the server has seen this one, so commands
        // also pile up.
        Frames(static_cast<int>(random() % 4));
    }
    // Everything ends: the deal is called off, the shops close, the duel runs out.
    for (const Engine::Ref<NetPlayer>& own : {aOwn, bOwn}) {
        if (!own)
            continue;
        own->Dealing->CallCmdCancelDealing();
        own->Vending->CallCmdStopVending();
    }
    // Gives the cancel and stop commands time to arrive and a running duel time to end, before the
    // states are checked.
    Frames(40);

    // Starts from what the leaver took along, which can no longer be read from the server. If
    // nobody left, this is zero and both players are added below.
    Holdings after = gone;
    for (const Engine::Ref<NetPlayer>& player : {a, b})
        if (player) {
            after += Held(*player);
            // A negative balance could hide in a correct sum: -10 and 660 still make 650.
            EXPECT_GE(Money::GetCharacterSoftCurrency(*player), 0);
            EXPECT_EQ(player->Dealing->DealingState(), DealingState::None);
            EXPECT_FALSE(player->Vending->Data().isStarted);
            EXPECT_FALSE(player->Dueling->DuelingStartingOrStarted());
        }
    // Goes into the failure messages, so that the run can be found again by its seed and leaving
    // step.
    const std::string trace = fmt::format("seed {} leaving at {} (side {}), {} deals, {} sales", run.seed,
                                          run.disconnectStep, left, ledger->exchanges, ledger->sales);
    for (std::size_t i = 0; i < goods.size(); ++i)
        EXPECT_EQ(after.items[i], before.items[i]) << goods[i]->Id() << ": " << trace;
    // If the deals cost 12 in tax, the 650 at the start must now be 638; both a larger and a
    // smaller loss fail.
    EXPECT_EQ(before.gold - after.gold, ledger->taxes) << trace;
}

// Seed 11 tries each leaving step from 0 to 60, which is 61 runs. The other two seeds take every
// fourth step, 16 runs each, for 93 in all.
std::vector<SeededRun> Runs()
{
    std::vector<SeededRun> runs;
    for (uint32_t seed : {11u, 29u, 47u})
        for (int step = 0; step <= Steps; step += seed == 11u ? 1 : 4)
            runs.push_back(SeededRun{seed, step});
    return runs;
}

// Test names must be unique and hold only letters, digits and underscores, which the seed and the
// leaving step together provide.
INSTANTIATE_TEST_SUITE_P(SeededRuns, CommerceInterleavingTest, ::testing::ValuesIn(Runs()),
                         [](const ::testing::TestParamInfo<SeededRun>& info) {
                             return fmt::format("seed{}_leave{}", info.param.seed, info.param.disconnectStep);
                         });

/// The runs above are worth something only if deals and sales go through in them.
TEST_F(CommerceInterleavingTest, TheMixCompletesDealsAndSales)
{
    int exchanges = 0;
    int sales = 0;
    // The three seeds run one after the other on the same players, so holdings and open trades
    // carry over from one to the next. GetParam is not used, as a plain TEST_F has no parameter.
    for (uint32_t seed : {11u, 29u, 47u}) {
        std::mt19937 random(seed);
        for (int step = 0; step < Steps * 3; ++step) {
            Progress(random, static_cast<int>(random() % 2));
            // Lets each command take effect before Progress reads the state again, as the mix here
            // is meant to complete trades and not to race them.
            Frames(2);
        }
    }
    exchanges = ledger->exchanges;
    sales = ledger->sales;
    EXPECT_GT(exchanges, 0);
    EXPECT_GT(sales, 0);
}

}  // namespace commerce_interleaving_test
