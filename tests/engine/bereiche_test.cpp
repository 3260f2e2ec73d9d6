/*
 * Pins the operand bounds the trainer gives for a level, first against a table of exact values,
 * then as a minimum-below-maximum rule over levels 1 to 10. One trainer serves both loops without
 * being given an exercise.
 */
#include "engine/rechentrainer.h"

#include <gtest/gtest.h>

namespace fribo {
namespace {

// A window that ignores everything: the range operations need none.
class TStilleFenster final : public TRechentrainerFenster {
public:
    void SetzeLabel(TLabel, const std::string&) override {}
    void SetzeTitel(const std::string&) override {}
    std::string LiesEingabe() const override { return {}; }
    void LeereEingabe() override {}
    void SetzeStartAktiv(bool) override {}
    void SetzeEingabeAktiv(bool) override {}
    void FokussiereEingabe() override {}
    void SetzeTimerAktiv(bool) override {}
    void Zeige() override {}
    void Schliesse() override {}
};

TEST(Bereiche, LevelRangesWithAndWithoutDecimals) {
    TStilleFenster Fenster;
    TStandardZufall Zufall;
    TRechentrainer Trainer(Fenster, Zufall, {});
    struct {
        int Level, StrichMin, StrichMax, StrichMaxKomma, PunktMin, PunktMax, PunktMaxKomma;
    } const Faelle[] = {
        {1, 2, 50, 500, 2, 10, 100},
        {2, 8, 200, 2000, 10, 20, 200},
        {3, 27, 450, 4500, 15, 30, 300},
        {10, 1000, 5000, 50000, 50, 100, 1000},
    };
    for (const auto& Fall : Faelle) {
        SCOPED_TRACE(Fall.Level);
        EXPECT_EQ(Trainer.GibMirStrichMin(Fall.Level), Fall.StrichMin);
        // This getter takes no decimal flag, unlike GibMirPunktMax, so a trainer without an
        // exercise answers with the whole-number maximum.
        EXPECT_EQ(Trainer.GibMirStrichMax(Fall.Level), Fall.StrichMax) << "before any exercise";
        EXPECT_EQ(Trainer.GibMirPunktMin(Fall.Level), Fall.PunktMin);
        EXPECT_EQ(Trainer.GibMirPunktMax(Fall.Level, false), Fall.PunktMax);
        EXPECT_EQ(Trainer.GibMirPunktMax(Fall.Level, true), Fall.PunktMaxKomma);
    }
    // Operands are drawn below maximum minus minimum, at level 1 below 50 - 2 = 48 and 10 - 2 = 8,
    // so equal bounds would leave nothing to draw.
    for (int Level = 1; Level <= 10; ++Level) {
        EXPECT_LT(Trainer.GibMirStrichMin(Level), Trainer.GibMirStrichMax(Level));
        EXPECT_LT(Trainer.GibMirPunktMin(Level), Trainer.GibMirPunktMax(Level, false));
    }
}

} // namespace
} // namespace fribo
