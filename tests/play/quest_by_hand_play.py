"""A quest run by hand offline: E on Marta at the camp opens her dialog, her pharmacy offer is accepted with a click,
the walkers it asks for are shot down outside the camp, and back at Marta the quest is completed with a click and one
of its selectable rewards chosen in the reward list. The notices, the dialog's quest view and the quest screen show
each step (DRAVEL_SCREENSHOTS keeps the pictures). Last, the HUD's Gacha button opens the gacha panel. No error may
be logged.

The test's copy of the content gives the pharmacy quest one task set (two walkers, so that two called up next to the
survivor are enough) and a choice of two rewards besides its fixed one."""

import json
import os
import pathlib
import re
import shutil

import _play
import _survival

NAME = _survival.SurvivalPlay.CHARACTER
# Beside Marta in the camp, and open ground on main street outside the camp's safe area.
BY_MARTA = (16, -2)
STREET = (18, 12)
KILLS = 2

TALK_TO_MARTA = [
    "0 aim npc",
    "0.5 key-down e",
    "0.8 key-up e",
    "0 await You said the pharmacy needs clearing?",
]

SCRIPT = "\n".join([
    "1.0 " + _survival.warp_to(NAME, "abandoned_town", *BY_MARTA),
    "3.0 report start",
    *TALK_TO_MARTA,
    "0.5 screenshot quest_greeting.png",
    "0.8 click You said the pharmacy needs clearing?",
    "0 await Accept",
    "0.5 screenshot quest_offer.png",
    "0.8 click Accept",
    "0 await On my way.",
    "0.6 screenshot quest_accepted.png",
    "0.8 report accepted",
    "1.0 click On my way.",
    "2.0 " + _survival.warp_to(NAME, "abandoned_town", *STREET),
    f"4.0 say /monster ZombieWalker 1 {KILLS}",
    "5.0 report street",
    _survival.shots(16, apart=0.6),
    "0.3 screenshot quest_tasks_done.png",
    "0.5 report fought",
    "1.0 " + _survival.warp_to(NAME, "abandoned_town", *BY_MARTA),
    "3.0 report back",
    *TALK_TO_MARTA,
    "0.8 click You said the pharmacy needs clearing?",
    "0 await Complete",
    "0.5 screenshot quest_complete_offer.png",
    "0.8 click Complete",
    "0 await QuestRewardSelection/Choose",
    "0.5 screenshot quest_reward_choice.png",
    "0.8 click Canned Beans",
    "1.3 click QuestRewardSelection/Choose",
    "0 await See you around.",
    "0.5 screenshot quest_completed.png",
    "0.8 report completed",
    "1.0 click See you around.",
    "2.0 tap j",
    "3.0 screenshot quest_screen.png",
    "3.5 tap j",
    # The HUD's Gacha button opens the game server's gacha panel, and its Close shuts it.
    "4.0 click GachaButton",
    "0 await Gachas/Header/Close",
    "1.0 screenshot gacha_panel.png",
    "1.2 report gacha",
    "1.5 click Gachas/Header/Close",
    "2.5 report gacha-closed",
    "3.0 quit",
]) + "\n"


class QuestByHandPlay(_survival.SurvivalPlay):
    def keep_shots(self):
        if os.environ.get("DRAVEL_SCREENSHOTS"):
            folder = pathlib.Path(os.environ["DRAVEL_SCREENSHOTS"])
            folder.mkdir(parents=True, exist_ok=True)
            for shot in self.folder.glob("*.png"):
                shutil.copy(shot, folder / shot.name)

    def content(self):
        content = _play.content_copy(self.folder)
        quest = content / "data/quests/clear_the_pharmacy.json"
        data = json.loads(quest.read_text())
        data["randomTasks"] = [{"tasks": [{"taskType": "KillMonster", "monsterCharacterAmount": {
            "monster": "data/monsters/walker.json", "amount": KILLS}}]}]
        data["selectableRewardItems"] = [{"item": "data/items/bandage.json", "level": 1, "amount": 2},
                                         {"item": "data/items/canned_beans.json", "level": 1, "amount": 3}]
        quest.write_text(json.dumps(data))
        return content

    def test_a_quest_accepted_fought_and_handed_in_by_hand(self):
        self.addCleanup(self.keep_shots)
        log, reports, _ = self.play_all(SCRIPT, "quest", "--content", str(self.content()), timeout=280)
        with self.explained(log):
            start, accepted, fought, completed = (reports[label] for label in ("start", "accepted", "fought",
                                                                                 "completed"))
            self.assertEqual(accepted["dialog"], "marta_thanks", "accepting leads on to her thanks")
            self.assertGreater(fought["exp"], start["exp"], "the walkers fell")
            self.assertEqual(completed["dialog"], "marta_well_done")
            # The quest's 300 experience carries a new survivor up two levels.
            self.assertGreater((completed["level"], completed["exp"]), (fought["level"], fought["exp"]))
            self.assertGreaterEqual(completed["level"], 2)
            dollars = {label: int(amount) for label, amount in re.findall(r"Social '(\w+)': dollars (\d+)", log)}
            self.assertEqual(dollars["completed"] - dollars["fought"], 100, "the quest's Dollars")
            gained = {item: completed["carried"].get(item, 0) - fought["carried"].get(item, 0)
                      for item in ("antibiotics", "canned_beans", "bandage")}
            self.assertEqual(gained, {"antibiotics": 1, "canned_beans": 3, "bandage": 0},
                             "the fixed reward and the chosen one, not the other")


if __name__ == "__main__":
    _play.main()
