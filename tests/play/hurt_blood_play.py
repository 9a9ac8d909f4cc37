"""A hurt survivor sees blood: walkers called up beside a survivor on main street bite it, and the play screen shows
the blood splats of each bite (and the pulsing frame once the health bar runs low). The screenshots before and after
the bites are kept (build/screens/hurt_blood/ unless DRAVEL_SCREENSHOTS says otherwise) for a person to look at."""


import _scripted
import _survival

SCRIPT = _survival.on_main_street(
    "4.0 report unhurt",
    "4.1 screenshot unhurt.png",
    "4.3 say /monster ZombieWalker 5 3",
    "8.0 report bitten",
    "8.1 screenshot bitten.png",
    "9.0 screenshot bitten_later.png",
    "10.0 screenshot bitten_last.png",
    "10.5 quit",
)


class HurtBloodPlay(_survival.SurvivalPlay):
    def test_a_bitten_survivor_sees_the_blood_of_the_bites(self):
        log, reports, _ = self.play_all(SCRIPT, "hurt_blood")
        self.keep_pictures("hurt_blood", ("unhurt", "bitten", "bitten_later", "bitten_last"))
        with self.explained(log):
            self.assertLess(reports["bitten"]["hp"], reports["unhurt"]["hp"], "the walkers bit")


if __name__ == "__main__":
    _scripted._play.main()
