#include "evaluation/ranglistendaten.h"

#include "support/fehler.h"

#include <cstring>
#include <limits>

namespace fribo {

namespace {

constexpr double ZEHNERPOTENZ[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6};

bool IstZiffer(char c) {
    return static_cast<unsigned char>(c - '0') < 10;
}

// The quick path reads only the forms Fribo writes: an integer is an optional minus and one to
// nine digits, a rate one to nine digits with up to six decimals after "," or "."; each is
// ended by ";". Whatever reads here reads to the same value in LiesZeile, which takes the rest.
[[gnu::always_inline]] inline bool LiesGanzzahlSchnell(const char*& p, const char* Ende,
                                                       std::int32_t& Wert) {
    const bool Negativ = p < Ende && *p == '-';
    p += Negativ ? 1 : 0;
    const char* const Anfang = p;
    std::int32_t Zahl = 0;
    while (p < Ende && IstZiffer(*p) && p - Anfang < 9)
        Zahl = Zahl * 10 + (*p++ - '0');
    if (p == Anfang || p == Ende || *p != ';')
        return false;
    ++p;
    Wert = Negativ ? -Zahl : Zahl;
    return true;
}

[[gnu::always_inline]] inline bool LiesQuoteSchnell(const char*& p, const char* Ende,
                                                    double& Wert) {
    const char* const Anfang = p;
    std::int64_t Mantisse = 0;
    while (p < Ende && IstZiffer(*p) && p - Anfang < 9)
        Mantisse = Mantisse * 10 + (*p++ - '0');
    if (p == Anfang || p == Ende)
        return false;
    int Stellen = 0;
    if (*p == ',' || *p == '.') {
        ++p;
        while (p < Ende && IstZiffer(*p) && Stellen < 6) {
            Mantisse = Mantisse * 10 + (*p++ - '0');
            ++Stellen;
        }
        if (Stellen == 0 || p == Ende)
            return false;
    }
    if (*p != ';')
        return false;
    ++p;
    // Both are exact doubles (below 2^53 and 10^22), so the quotient is the correctly rounded
    // value of the decimal text, as from_chars reads it.
    Wert = static_cast<double>(Mantisse) / ZEHNERPOTENZ[Stellen];
    return true;
}

} // namespace

TZeilenwerte ZeilenwerteAus(const TGespeicherteZeile& Felder, const TDatumsleser* Datumsleser) {
    TZeilenwerte Werte;
    Werte.Stufe = Felder.Stufe;
    Werte.AnzahlRichtige = Felder.AnzahlRichtige;
    Werte.Erfolgszahl = Felder.Erfolgszahl;
    Werte.Quote = Felder.Quote;
    Werte.Merkmale =
        static_cast<std::uint8_t>((Felder.ZahlGelesen[0] ? STUFE_GELESEN : 0) |
                                  (Felder.ZahlGelesen[1] ? RICHTIGE_GELESEN : 0) |
                                  (Felder.ZahlGelesen[2] ? ERFOLGSZAHL_GELESEN : 0) |
                                  (Felder.ZahlGelesen[3] ? QUOTE_GELESEN : 0) |
                                  (Felder.AnzahlFelder == ANZAHL_FELDER ? SECHS_FELDER : 0));
    Werte.NamensLaenge = Felder.Feld[0].size();
    if (Datumsleser && Felder.AnzahlFelder == ANZAHL_FELDER)
        Werte.Zeitpunkt = Datumsleser->Lies(Felder.Feld[5]);
    return Werte;
}

const char* LiesZeileAb(const char* Anfang, const char* Ende, const std::string& Dezimaltrenner,
                        const TDatumsleser* Datumsleser, TZeilenwerte& Werte) {
    Werte.Zeitpunkt = KEIN_ZEITPUNKT;
    const char* p = Anfang;
    while (p < Ende && *p != ';' && *p != ZEILENENDE)
        ++p;
    if (p < Ende && *p == ';') {
        Werte.NamensLaenge = static_cast<std::size_t>(p - Anfang);
        ++p;
        if (LiesGanzzahlSchnell(p, Ende, Werte.Stufe) &&
            LiesGanzzahlSchnell(p, Ende, Werte.AnzahlRichtige) &&
            LiesGanzzahlSchnell(p, Ende, Werte.Erfolgszahl) &&
            LiesQuoteSchnell(p, Ende, Werte.Quote)) {
            Werte.Merkmale = ALLES_GELESEN;
            // The date runs to a seventh ";" (what follows is ignored) or to the line's end.
            const char* Feldende = nullptr;
            if (Datumsleser)
                Werte.Zeitpunkt = Datumsleser->LiesFeld(p, Ende, Feldende);
            if (Feldende == nullptr)
                for (Feldende = p; Feldende < Ende && *Feldende != ';' && *Feldende != ZEILENENDE;)
                    ++Feldende;
            if (Feldende == Ende || *Feldende == ZEILENENDE)
                return Feldende;
            const void* Zeilenende =
                std::memchr(Feldende, ZEILENENDE, static_cast<std::size_t>(Ende - Feldende));
            return Zeilenende ? static_cast<const char*>(Zeilenende) : Ende;
        }
    }
    const void* Gefunden = std::memchr(Anfang, ZEILENENDE, static_cast<std::size_t>(Ende - Anfang));
    const char* const Zeilenende = Gefunden ? static_cast<const char*>(Gefunden) : Ende;
    Werte = ZeilenwerteAus(
        LiesZeile(std::string_view(Anfang, static_cast<std::size_t>(Zeilenende - Anfang)),
                  Dezimaltrenner),
        Datumsleser);
    return Zeilenende;
}

namespace {

// A quick hash for short names: eight bytes at a time, multiplied and folded.
inline std::size_t HashName(std::string_view Name) {
    std::uint64_t Hash = Name.size() * 0x9E3779B97F4A7C15ULL;
    std::size_t i = 0;
    for (; i + 8 <= Name.size(); i += 8) {
        std::uint64_t Wort;
        std::memcpy(&Wort, Name.data() + i, 8);
        Hash = (Hash ^ Wort) * 0xFF51AFD7ED558CCDULL;
        Hash ^= Hash >> 32;
    }
    std::uint64_t Rest = 0;
    for (std::size_t k = 0; i < Name.size(); ++i, k += 8)
        Rest |= static_cast<std::uint64_t>(static_cast<unsigned char>(Name[i])) << k;
    Hash = (Hash ^ Rest) * 0xC4CEB9FE1A85EC53ULL;
    return static_cast<std::size_t>(Hash ^ (Hash >> 29));
}

} // namespace

std::uint32_t TRanglistendaten::TNamen::Nummer(std::string_view Inhalt, std::uint32_t Von,
                                               std::uint32_t Bytes) {
    const std::string_view Name = Inhalt.substr(Von, Bytes);
    std::size_t Maske = Tabelle.size() - 1;
    std::size_t Platz = HashName(Name) & Maske;
    while (const std::uint32_t Eintrag = Tabelle[Platz]) {
        if (Laenge[Eintrag - 1] == Bytes && Inhalt.substr(Anfang[Eintrag - 1], Bytes) == Name)
            return Eintrag - 1;
        Platz = (Platz + 1) & Maske;
    }
    const auto Nr = static_cast<std::uint32_t>(Anfang.size());
    Anfang.push_back(Von);
    Laenge.push_back(Bytes);
    Tabelle[Platz] = Nr + 1;
    // At most half full, so that a search ends soon.
    if (2 * Anfang.size() > Tabelle.size()) {
        Tabelle.assign(2 * Tabelle.size(), 0);
        Maske = Tabelle.size() - 1;
        for (std::uint32_t k = 0; k < Anfang.size(); ++k) {
            std::size_t Neu = HashName(Inhalt.substr(Anfang[k], Laenge[k])) & Maske;
            while (Tabelle[Neu] != 0)
                Neu = (Neu + 1) & Maske;
            Tabelle[Neu] = k + 1;
        }
    }
    return Nr;
}

std::int64_t TRanglistendaten::TNamen::Suche(std::string_view Inhalt, std::string_view Name) const {
    const std::size_t Maske = Tabelle.size() - 1;
    std::size_t Platz = HashName(Name) & Maske;
    while (const std::uint32_t Eintrag = Tabelle[Platz]) {
        if (Inhalt.substr(Anfang[Eintrag - 1], Laenge[Eintrag - 1]) == Name)
            return Eintrag - 1;
        Platz = (Platz + 1) & Maske;
    }
    return -1;
}

TRanglistendaten::TRanglistendaten(std::string Text, const TRegionaleEinstellungen& Regional,
                                   std::atomic<std::size_t>* Fortschritt,
                                   const std::atomic<bool>* Abbruch)
    : Inhalt(std::move(Text)), Dezimaltrenner(Regional.Dezimaltrenner) {
    // Offsets and line numbers are 32 bits wide.
    if (Inhalt.size() >= static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        throw TDateiFehler("Die Rangliste ist mit " + std::to_string(Inhalt.size() >> 20) +
                           " MiB zu groß; lesbar sind Dateien unter 2 GiB.");
    const TDatumsleser Datumsleser(Regional);
    // Lines that Fribo writes are 35 to 60 bytes long; reserving for short ones saves the
    // copies of a growing vector (pages never written take no memory).
    Zeilen.reserve(Inhalt.size() / 32 + 1);
    const char* const Basis = Inhalt.data();
    FuerJedeErgebniszeile(Inhalt, Dezimaltrenner, &Datumsleser,
                          [&](int Nummer, std::string_view Text, const TZeilenwerte& Werte) {
                              TErgebniszeile& Zeile = Zeilen.emplace_back();
                              Zeile.Anfang = static_cast<std::uint32_t>(Text.data() - Basis);
                              Zeile.Laenge = static_cast<std::uint32_t>(Text.size());
                              Zeile.Nummer = Nummer;
                              Zeile.SpielerNr =
                                  Namen.Nummer(Inhalt, Zeile.Anfang,
                                               static_cast<std::uint32_t>(Werte.NamensLaenge));
                              Zeile.Stufe = Werte.Stufe;
                              Zeile.AnzahlRichtige = Werte.AnzahlRichtige;
                              Zeile.Erfolgszahl = Werte.Erfolgszahl;
                              Zeile.Merkmale = Werte.Merkmale;
                              Zeile.Quote = Werte.Quote;
                              Zeile.Zeitpunkt = Werte.Zeitpunkt;
                              if ((Zeilen.size() & 0xFFF) == 0) {
                                  if (Fortschritt)
                                      Fortschritt->store(Zeile.Anfang, std::memory_order_relaxed);
                                  return !(Abbruch && Abbruch->load(std::memory_order_relaxed));
                              }
                              return true;
                          });
    BaueIndex();
    if (Fortschritt)
        Fortschritt->store(Inhalt.size(), std::memory_order_relaxed);
}

void TRanglistendaten::BaueIndex() {
    IndexAnfang.assign(Namen.Anfang.size() + 1, 0);
    for (const TErgebniszeile& Zeile : Zeilen)
        ++IndexAnfang[Zeile.SpielerNr + 1];
    for (std::size_t k = 1; k < IndexAnfang.size(); ++k)
        IndexAnfang[k] += IndexAnfang[k - 1];
    IndexZeilen.resize(Zeilen.size());
    std::vector<std::uint32_t> Naechste(IndexAnfang.begin(), IndexAnfang.end() - 1);
    for (std::uint32_t i = 0; i < Zeilen.size(); ++i)
        IndexZeilen[Naechste[Zeilen[i].SpielerNr]++] = i;
}

} // namespace fribo
