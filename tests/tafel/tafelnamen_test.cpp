// The names on the board: initials told apart from each other, and the class's name for the
// title from the class's settings or the folder.

#include "evaluation/tafel/initialen.h"
#include "evaluation/tafel/tafelanbindung.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace fribo;

namespace {} // namespace

// Readable failures.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QStringList& Liste, std::ostream* Aus) {
    *Aus << '"' << Liste.join(QStringLiteral("\", \"")).toStdString() << '"';
}
QT_END_NAMESPACE

namespace {

struct TFall {
    const char* Name;
    QStringList Namen;
    QStringList Erwartet;
};

class TInitialenTest : public testing::TestWithParam<TFall> {};

TEST_P(TInitialenTest, AusDenNamen) {
    EXPECT_EQ(Initialen(GetParam().Namen), GetParam().Erwartet);
}

const TFall FAELLE[] = {
    {"VornameUndKuerzel", {"Lena M.", "Lena"}, {"L. M.", "L."}},
    {"KleinUndUmlaut", {"lena müller", "özlem"}, {"L. M.", "Ö."}},
    {"DreiWoerter", {"Anna Lena Schmidt"}, {"A. L. S."}},
    {"GleicheInitialenMehrBuchstaben", {"Lena M.", "Lena Müller"}, {"L. M.", "L. Mü."}},
    // As few letters as tell them apart, not the whole name.
    {"NurSovieleBuchstabenWieNoetig",
     {"Lena Mayer", "Leon Müller", "Lukas Meier"},
     {"L. Ma.", "L. Mü.", "L. Me."}},
    {"EinWortMehrBuchstaben", {"Lena", "Leon", "Lukas"}, {"Len.", "Leo.", "Luk."}},
    // The same names (a second line of one pupil) give the same text.
    {"GleicherName", {"Lena M.", "Tom", "Lena M."}, {"L. M.", "T.", "L. M."}},
    // Spellings that differ only in case or dots: numbered in the order of the names.
    {"NurSchreibweiseNummer",
     {"lena m", "Lena M.", "Lena Müller"},
     {"L. M. (2)", "L. M. (1)", "L. Mü."}},
    {"OhneBuchstaben", {"...", ""}, {"...", ""}},
};

INSTANTIATE_TEST_SUITE_P(Faelle, TInitialenTest, testing::ValuesIn(FAELLE),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// The class's name: "klasse" of the settings beside the file, else the folder's name, also
// when the settings file is damaged or has no name.
TEST(Klassenname, AusDenVorgabenSonstDemOrdner) {
    QTemporaryDir Wurzel;
    ASSERT_TRUE(Wurzel.isValid());
    ASSERT_TRUE(QDir(Wurzel.path()).mkdir(QStringLiteral("Klasse4b")));
    const QString Ordner = Wurzel.filePath(QStringLiteral("Klasse4b"));
    const QString Rangliste = Ordner + QStringLiteral("/rangliste.txt");
    const auto Schreibe = [&](const QByteArray& Inhalt) {
        QFile Datei(Ordner + QStringLiteral("/vorgaben.txt"));
        ASSERT_TRUE(Datei.open(QIODevice::WriteOnly | QIODevice::Truncate));
        Datei.write(Inhalt);
    };
    EXPECT_EQ(KlassennameBei(Rangliste), QStringLiteral("Klasse4b")); // no settings file
    Schreibe("Fribo-Vorgaben 1\nklasse=4a\nstufe=2\n");
    EXPECT_EQ(KlassennameBei(Rangliste), QStringLiteral("4a"));
    Schreibe("Fribo-Vorgaben 1\nstufe=2\n");
    EXPECT_EQ(KlassennameBei(Rangliste), QStringLiteral("Klasse4b"));
    Schreibe(QByteArray("\x7f"
                        "ELF\x01\x00klasse=4a",
                        12));
    EXPECT_EQ(KlassennameBei(Rangliste), QStringLiteral("Klasse4b"));
    EXPECT_TRUE(KlassennameBei(QString()).isEmpty());
}

} // namespace
