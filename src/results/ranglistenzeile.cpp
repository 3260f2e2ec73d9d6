#include "results/ranglistenzeile.h"

#include "support/fehler.h"
#include "support/zeitlesen.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstring>
#include <utility>

namespace fribo {

namespace {

std::string_view OhneLeerzeichen(std::string_view Text) {
    while (!Text.empty() && Text.front() == ' ')
        Text.remove_prefix(1);
    while (!Text.empty() && Text.back() == ' ')
        Text.remove_suffix(1);
    return Text;
}

// A decimal integer as the file holds it; blanks around it are tolerated for files edited by
// hand, a plus sign is not.
bool LiesGanzzahlFeld(std::string_view Feld, int& Wert) {
    Feld = OhneLeerzeichen(Feld);
    if (Feld.empty())
        return false;
    const auto [Ende, Fehler] = std::from_chars(Feld.data(), Feld.data() + Feld.size(), Wert);
    return Fehler == std::errc{} && Ende == Feld.data() + Feld.size();
}

// The success rate: "," or "." (or the user's own separator) before the decimals, so a file
// written under other regional settings stays readable. The program never writes a
// thousands separator here.
bool LiesQuoteFeld(std::string_view Feld, const std::string& Dezimaltrenner, double& Wert) {
    Feld = OhneLeerzeichen(Feld);
    std::array<char, 64> Puffer{};
    std::size_t Laenge = 0;
    for (std::size_t i = 0; i < Feld.size();) {
        if (Laenge == Puffer.size())
            return false;
        if (Feld[i] == ',' || Feld[i] == '.') {
            Puffer[Laenge++] = '.';
            ++i;
        } else if (!Dezimaltrenner.empty() && Feld.substr(i).starts_with(Dezimaltrenner)) {
            Puffer[Laenge++] = '.';
            i += Dezimaltrenner.size();
        } else {
            Puffer[Laenge++] = Feld[i++];
        }
    }
    if (Laenge == 0)
        return false;
    const char* Anfang = Puffer.data();
    const char* Schluss = Puffer.data() + Laenge;
    const auto [Ende, Fehler] = std::from_chars(Anfang, Schluss, Wert, std::chars_format::general);
    return Fehler == std::errc{} && Ende == Schluss && std::isfinite(Wert);
}

} // namespace

TGespeicherteZeile LiesZeile(std::string_view Zeile, const std::string& Dezimaltrenner) {
    TGespeicherteZeile Ergebnis;
    // Each field ends at the next ";" or carriage return; the sixth may also end with the text.
    // (find searches with memchr, and unlike a bare memchr it takes the empty line, whose
    // data may be null.)
    Zeile = Zeile.substr(0, Zeile.find(ZEILENENDE));
    std::size_t Anfang = 0;
    while (Ergebnis.AnzahlFelder < ANZAHL_FELDER) {
        const std::size_t Trenner = Zeile.find(';', Anfang);
        Ergebnis.Feld[Ergebnis.AnzahlFelder++] = Zeile.substr(Anfang, Trenner - Anfang);
        if (Trenner == std::string_view::npos)
            break;
        Anfang = Trenner + 1;
    }
    Ergebnis.ZahlGelesen = {LiesGanzzahlFeld(Ergebnis.Feld[1], Ergebnis.Stufe),
                            LiesGanzzahlFeld(Ergebnis.Feld[2], Ergebnis.AnzahlRichtige),
                            LiesGanzzahlFeld(Ergebnis.Feld[3], Ergebnis.Erfolgszahl),
                            LiesQuoteFeld(Ergebnis.Feld[4], Dezimaltrenner, Ergebnis.Quote)};
    return Ergebnis;
}

TDatumsformate::TDatumsformate(const TRegionaleEinstellungen& Regional) {
    const auto Nimm = [this](std::string Format) {
        if (std::find(Formate.begin(), Formate.end(), Format) == Formate.end())
            Formate.push_back(std::move(Format));
    };
    Nimm(Regional.KurzesDatumsformat + " " + Regional.LangesZeitformat);
    Nimm(Regional.KurzesDatumsformat);
    const TRegionaleEinstellungen Deutsch = TRegionaleEinstellungen::Deutsch();
    Nimm(Deutsch.KurzesDatumsformat + " " + Deutsch.LangesZeitformat);
    Nimm(Deutsch.KurzesDatumsformat);
}

std::int64_t LiesZeitpunkt(std::string_view Text, const TDatumsformate& Formate) {
    // strptime needs a terminated text; a stamp is far shorter than this. It skips blanks
    // before numbers, which Fribo never writes there.
    char Puffer[64];
    if (Text.empty() || Text.size() >= sizeof Puffer || Text.front() == ' ')
        return KEIN_ZEITPUNKT;
    std::memcpy(Puffer, Text.data(), Text.size());
    Puffer[Text.size()] = '\0';
    for (const std::string& Format : Formate.Formate) {
        std::tm Zeit{};
        const char* Ende = LiesZeit(Puffer, Format.c_str(), Zeit);
        if (Ende != Puffer + Text.size())
            continue;
        // strptime checks each number's range alone: the day must exist in its month, and
        // a leap second is no time Fribo writes.
        using namespace std::chrono;
        const year_month_day Tag{year(Zeit.tm_year + 1900),
                                 month(static_cast<unsigned>(Zeit.tm_mon + 1)),
                                 day(static_cast<unsigned>(Zeit.tm_mday))};
        if (!Tag.ok() || Zeit.tm_sec > 59)
            continue;
        const local_seconds Moment =
            local_days(Tag) + hours(Zeit.tm_hour) + minutes(Zeit.tm_min) + seconds(Zeit.tm_sec);
        return Moment.time_since_epoch().count();
    }
    return KEIN_ZEITPUNKT;
}

std::string BeschreibeMangel(const TGespeicherteZeile& Zeile) {
    if (Zeile.AnzahlFelder < ANZAHL_FELDER)
        return "Sie hat weniger als sechs Felder.";
    for (std::size_t i = 0; i < 3; ++i)
        if (!Zeile.ZahlGelesen[i])
            return ZitatFuerMeldung(Zeile.Feld[i + 1]) + " ist keine gültige ganze Zahl.";
    if (!Zeile.ZahlGelesen[3])
        return ZitatFuerMeldung(Zeile.Feld[4]) + " ist keine gültige Zahl.";
    return {};
}

TGespeicherteZeile LiesVollstaendigeZeile(std::string_view Zeile, const std::string& Dateipfad,
                                          const std::string& Dezimaltrenner) {
    TGespeicherteZeile Ergebnis = LiesZeile(Zeile, Dezimaltrenner);
    if (!Ergebnis.Vollstaendig()) {
        if (!Zeile.empty() && Zeile.back() == ZEILENENDE)
            Zeile.remove_suffix(1);
        throw TUngueltigeZahl("Die Rangliste \"" + Dateipfad + "\" enthält eine ungültige Zeile: " +
                              ZitatFuerMeldung(Zeile) + ". " + BeschreibeMangel(Ergebnis));
    }
    return Ergebnis;
}

std::string ErstelleZeile(const TDatensatz& Datensatz, const std::tm& Zeit,
                          const TRegionaleEinstellungen& Regional) {
    std::string Zeile = Datensatz.Teilnehmer;
    for (char& Zeichen : Zeile) {
        const auto Byte = static_cast<unsigned char>(Zeichen);
        if (Zeichen == ';')
            Zeichen = ',';
        else if (Byte < 0x20 || Byte == 0x7F)
            Zeichen = ' ';
    }
    Zeile += ';';
    Zeile += std::to_string(Datensatz.Stufe);
    Zeile += ';';
    Zeile += std::to_string(Datensatz.AnzahlRichtige);
    Zeile += ';';
    Zeile += std::to_string(Datensatz.Erfolgszahl);
    Zeile += ';';
    Zeile += FormatiereZahl(Datensatz.Quote, Regional);
    Zeile += ';';
    Zeile += FormatiereZeitstempel(Zeit, Regional);
    Zeile += ZEILENENDE;
    return Zeile;
}

std::string TZusammenfuehrung::Zusammen() const {
    std::size_t Laenge = 0;
    for (const std::string_view Stueck : Stuecke)
        Laenge += Stueck.size();
    std::string Ergebnis;
    Ergebnis.reserve(Laenge);
    for (const std::string_view Stueck : Stuecke)
        Ergebnis += Stueck;
    return Ergebnis;
}

void FuegeEin(const TDatensatz& Datensatz, std::string NeueZeile, std::string_view Rangliste,
              const std::string& Dateipfad, const std::string& Dezimaltrenner,
              TZusammenfuehrung& Teile) {
    static constexpr char Zeilenende[] = {ZEILENENDE};
    static constexpr char Endemarke[] = {ENDEMARKE};
    const std::string_view Zeilenendstueck(Zeilenende, 1);
    const std::string_view Endestueck(Endemarke, 1);

    // Bring the content into form: it ends with a carriage return and the end marker, or is
    // the end marker alone.
    if (Rangliste.empty() || Rangliste.back() != ENDEMARKE ||
        (Rangliste.size() > 1 && Rangliste[Rangliste.size() - 2] != ZEILENENDE)) {
        Teile.Ergaenzt.assign(Rangliste);
        if (!Teile.Ergaenzt.empty() && Teile.Ergaenzt.back() == ENDEMARKE)
            Teile.Ergaenzt.pop_back();
        if (!Teile.Ergaenzt.empty() && Teile.Ergaenzt.back() != ZEILENENDE)
            Teile.Ergaenzt.push_back(ZEILENENDE);
        Teile.Ergaenzt.push_back(ENDEMARKE);
        Rangliste = Teile.Ergaenzt;
    }

    Teile.NeueZeile = std::move(NeueZeile);
    auto& Stuecke = Teile.Stuecke;
    Stuecke.clear();
    const std::size_t Letztes = Rangliste.size() - 1; // the end marker
    // Lines above the new one are copied with a carriage return after each; empty lines are
    // dropped. Runs of lines that already end with a carriage return go as one piece from
    // Lauf up to the current line.
    std::size_t Lauf = 0;
    const auto SchliesseLauf = [&](std::size_t Bis) {
        if (Bis > Lauf)
            Stuecke.push_back(Rangliste.substr(Lauf, Bis - Lauf));
    };
    std::size_t Anfang = 0;
    while (true) {
        // A line ends at a carriage return or at an end marker.
        std::size_t Ende = Anfang;
        while (Rangliste[Ende] != ZEILENENDE && Rangliste[Ende] != ENDEMARKE)
            ++Ende;
        const std::string_view Zeile = Rangliste.substr(Anfang, Ende - Anfang);
        if (!Zeile.empty()) {
            const TGespeicherteZeile Alt = LiesVollstaendigeZeile(Zeile, Dateipfad, Dezimaltrenner);
            if (RangiertDarueber(Datensatz, Alt)) {
                SchliesseLauf(Anfang);
                Stuecke.push_back(Teile.NeueZeile);
                Stuecke.push_back(Zeile);
                Stuecke.push_back(Zeilenendstueck);
                // Everything below is copied as it stands, in one piece.
                Stuecke.push_back(Rangliste.substr(Ende + 1));
                return;
            }
            if (Rangliste[Ende] != ZEILENENDE) {
                // Ended by an end marker inside the content: copied with a carriage return.
                SchliesseLauf(Anfang);
                Stuecke.push_back(Zeile);
                Stuecke.push_back(Zeilenendstueck);
                Lauf = Ende + 1;
            }
        } else {
            SchliesseLauf(Anfang);
            Lauf = Ende + 1;
        }
        if (Ende == Letztes)
            break;
        Anfang = Ende + 1;
    }
    SchliesseLauf(std::min(Anfang, Letztes));
    Stuecke.push_back(Teile.NeueZeile);
    Stuecke.push_back(Endestueck);
}

} // namespace fribo
