"""The cash shop and the bank on the game's own host, by mouse and keys alone: a new survivor with no cash opens the
shop from the HUD, is refused the first offer in cash and buys it in dollars, which brings its items into the bag;
then it puts dollars in the bank and takes part of them out again. After a quit and a restart the bag, the purse and
the bank hold what the first run left."""

import re

import _scripted
import _survival

NAME = _scripted.ScriptedPlay.CHARACTER
PURSE = re.compile(r"Purse '(?P<label>[^']*)': dollars (?P<dollars>-?\d+), bank (?P<bank>-?\d+), cash (?P<cash>-?\d+)")
DOLLARS = 500
# The field medic pack costs 30 cash or 120 dollars, for three bandages and one course of antibiotics.
PACK_PRICE = 120
DEPOSIT, WITHDRAWAL = 200, 75


def purses(log):
    """The purse of each report, by label: the character's dollars, the user's bank and cash."""
    return {match["label"]: {key: int(match[key]) for key in ("dollars", "bank", "cash")}
            for match in PURSE.finditer(log)}


def amount(count):
    """An amount typed over the input dialog's 0 and confirmed."""
    return "\n".join([
        "0 await InputDialog/Window/Buttons/Confirm",
        "0.3 click InputDialog/Window/Field",
        "0.5 tap backspace",
        f"0.7 type {count}",
        "0.9 click InputDialog/Window/Buttons/Confirm",
    ])


def first_day(folder):
    return "\n".join([
        f"1.0 say /sc {DOLLARS}",
        "2.0 report entered",
        # The shop opens on its first offer, the field medic pack, with both its prices.
        "2.3 click CashShopButton",
        "0 await CashShop/Body/Detail/Buttons/BuyHard",
        f"0.8 screenshot {folder / 'shop.png'}",
        "1.0 click CashShop/Body/Detail/Buttons/BuyHard",
        "0 await MessageDialog/Window/Buttons/Okay",
        "0.5 report refused",
        f"0.6 screenshot {folder / 'refused.png'}",
        "0.8 click MessageDialog/Window/Buttons/Okay",
        "1.5 click CashShop/Body/Detail/Buttons/BuySoft",
        "0 await RewardDialog/Okay",
        "0.5 report bought",
        f"0.6 screenshot {folder / 'bought.png'}",
        "0.8 click RewardDialog/Okay",
        "1.3 click CashShop/Header/Close",
        # The bank: a deposit, then part of it taken out again.
        "1.8 click BankButton",
        "0 await Bank/Buttons/Deposit",
        "0.5 click Bank/Buttons/Deposit",
        amount(DEPOSIT),
        "1.5 report deposited",
        "1.8 click Bank/Buttons/Withdraw",
        amount(WITHDRAWAL),
        "1.5 report withdrawn",
        f"1.6 screenshot {folder / 'bank.png'}",
        "1.9 click Bank/Buttons/Close",
        "2.5 report last",
        "2.8 quit",
    ]) + "\n"


def second_day():
    return "\n".join(["1.5 report again", "2.0 quit"]) + "\n"


class CashShopBankPlay(_survival.SurvivalPlay):
    def test_a_refused_and_a_paid_purchase_and_the_bank_keep_over_a_restart(self):
        log, reports, _ = self.play_all(first_day(self.folder), "first")
        purse = purses(log)
        with self.explained(log):
            entered, bought = purse["entered"], purse["bought"]
            self.assertEqual(entered, {"dollars": DOLLARS, "bank": 0, "cash": 0}, "a new survivor has no cash")
            self.assertEqual(purse["refused"], entered, "the refused purchase took nothing")
            self.assertEqual(bought["dollars"], DOLLARS - PACK_PRICE, "paid once, in dollars")
            self.assertEqual(bought["cash"], 0)
            carried, before = reports["bought"]["carried"], reports["entered"]["carried"]
            self.assertEqual(carried.get("bandage", 0), before.get("bandage", 0) + 3)
            self.assertEqual(carried.get("antibiotics", 0), before.get("antibiotics", 0) + 1)
            left = DOLLARS - PACK_PRICE
            self.assertEqual(purse["deposited"], {"dollars": left - DEPOSIT, "bank": DEPOSIT, "cash": 0})
            self.assertEqual(purse["withdrawn"],
                             {"dollars": left - DEPOSIT + WITHDRAWAL, "bank": DEPOSIT - WITHDRAWAL, "cash": 0})
            for picture in ("shop", "refused", "bought", "bank"):
                self.assert_picture(self.folder / f"{picture}.png")
        last, last_purse = reports["last"], purse["last"]
        log, reports, _ = self.play_all(second_day(), "second")
        with self.explained(log):
            self.assertEqual(purses(log)["again"], last_purse, "the purse and the bank are as the first run left them")
            self.assertEqual(reports["again"]["carried"], last["carried"])


if __name__ == "__main__":
    _scripted._play.main()
