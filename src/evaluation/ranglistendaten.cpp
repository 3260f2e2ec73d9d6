#include "evaluation/ranglistendaten.h"

#include "support/fehler.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <exception>
#include <functional>
#include <limits>
#include <thread>

namespace fribo {

namespace {

constexpr double ZEHNERPOTENZ[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6};

// Reads the digits from p up to Grenze onto Zahl, and returns where they end.
template <class TZahl>
[[gnu::always_inline]] inline const char* Ziffern(const char* p, const char* Grenze, TZahl& Zahl) {
    for (TZahl Ziffer;
         p < Grenze && (Ziffer = static_cast<TZahl>(static_cast<unsigned char>(*p) - '0')) < 10;
         ++p)
        Zahl = Zahl * 10 + Ziffer;
    return p;
}

// At most n bytes from p, and not past Ende.
inline const char* Hoechstens(const char* p, const char* Ende, std::ptrdiff_t n) {
    return Ende - p > n ? p + n : Ende;
}

// The quick path reads only the forms Fribo writes: an integer is an optional minus and one to
// nine digits, a rate one to nine digits with up to six decimals after "," or "."; each is
// ended by ";". Whatever reads here reads to the same value in LiesZeile, which takes the rest.
[[gnu::always_inline]] inline bool LiesGanzzahlSchnell(const char*& p, const char* Ende,
                                                       std::int32_t& Wert) {
    const bool Negativ = p < Ende && *p == '-';
    p += Negativ ? 1 : 0;
    const char* const Anfang = p;
    std::uint32_t Zahl = 0; // nine digits fit
    p = Ziffern(p, Hoechstens(p, Ende, 9), Zahl);
    if (p == Anfang || p == Ende || *p != ';')
        return false;
    ++p;
    Wert = Negativ ? -static_cast<std::int32_t>(Zahl) : static_cast<std::int32_t>(Zahl);
    return true;
}

[[gnu::always_inline]] inline bool LiesQuoteSchnell(const char*& p, const char* Ende,
                                                    double& Wert) {
    const char* const Anfang = p;
    std::uint64_t Mantisse = 0;
    p = Ziffern(p, Hoechstens(p, Ende, 9), Mantisse);
    if (p == Anfang || p == Ende)
        return false;
    std::ptrdiff_t Stellen = 0;
    if (*p == ',' || *p == '.') {
        const char* const Komma = ++p;
        p = Ziffern(p, Hoechstens(p, Ende, 6), Mantisse);
        Stellen = p - Komma;
        if (Stellen == 0 || p == Ende)
            return false;
    }
    if (*p != ';')
        return false;
    ++p;
    // Both are exact doubles (below 2^53 and 10^22), so the quotient is the correctly rounded
    // value of the decimal text, as from_chars reads it.
    Wert = Stellen == 0 ? static_cast<double>(Mantisse)
                        : static_cast<double>(Mantisse) / ZEHNERPOTENZ[Stellen];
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
            if (Datumsleser == nullptr) {
                // Only the line's end is needed: its carriage return, found by memchr.
                const void* Zeilenende =
                    std::memchr(p, ZEILENENDE, static_cast<std::size_t>(Ende - p));
                return Zeilenende ? static_cast<const char*>(Zeilenende) : Ende;
            }
            // The date runs to a seventh ";" (what follows is ignored) or to the line's end.
            const char* Feldende = nullptr;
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

// The first n bytes of a word read from memory, for n from 0 to 8.
constexpr std::array<std::uint64_t, 9> ERSTE_BYTES = [] {
    std::array<std::uint64_t, 9> Masken{};
    for (unsigned n = 1; n <= 8; ++n) {
        if constexpr (std::endian::native == std::endian::little)
            Masken[n] = n == 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * n)) - 1;
        else
            Masken[n] = ~std::uint64_t{0} << (8 * (8 - n));
    }
    return Masken;
}();

// A name's first 16 bytes as two words, zero after its end. Verfuegbar is how many bytes may
// be read from Name on (the rest of the content): sixteen at once where it allows.
[[gnu::always_inline]] inline std::array<std::uint64_t, 2>
KopfVon(const char* Name, std::size_t Laenge, std::size_t Verfuegbar) {
    std::array<std::uint64_t, 2> Kopf;
    if (Verfuegbar >= 16) [[likely]] {
        std::memcpy(Kopf.data(), Name, 16);
    } else {
        char Puffer[16] = {};
        std::memcpy(Puffer, Name, std::min<std::size_t>(Laenge, 16));
        std::memcpy(Kopf.data(), Puffer, 16);
    }
    Kopf[0] &= ERSTE_BYTES[std::min<std::size_t>(Laenge, 8)];
    Kopf[1] &= ERSTE_BYTES[std::min<std::size_t>(Laenge, 16) - std::min<std::size_t>(Laenge, 8)];
    return Kopf;
}

// A hash of a name from its head and length, and the rest of a long name; its top bits are
// the best mixed.
[[gnu::always_inline]] inline std::uint64_t HashVon(const std::array<std::uint64_t, 2>& Kopf,
                                                    std::string_view Name) {
    std::uint64_t Hash = (Kopf[0] ^ (Kopf[1] * 0x9E3779B97F4A7C15ULL) ^ Name.size());
    if (Name.size() > 16) [[unlikely]]
        Hash ^= std::hash<std::string_view>{}(Name.substr(16)) * 0xC4CEB9FE1A85EC53ULL;
    return Hash * 0xFF51AFD7ED558CCDULL;
}

// Above this size the content is read in parts, one thread each. Below it the start and the
// wait for a thread cost more than they save, all the more on a busy computer.
constexpr std::size_t TEILGROESSE_MIN = std::size_t{8} << 20;
constexpr unsigned TEILE_MAX = 4;

} // namespace

// Inlined into the reading of every line: a name seen before is found in its slot, nearly
// always the first one tried.
[[gnu::always_inline]] inline std::uint32_t
TRanglistendaten::TNamen::Nummer(std::string_view Inhalt, std::uint32_t Von, std::uint32_t Bytes) {
    const char* const Name = Inhalt.data() + Von;
    const std::array<std::uint64_t, 2> Kopf = KopfVon(Name, Bytes, Inhalt.size() - Von);
    const std::size_t Maske = Tabelle.size() - 1;
    for (std::size_t Stelle = HashVon(Kopf, std::string_view(Name, Bytes)) >> Verschiebung;;
         Stelle = (Stelle + 1) & Maske) {
        const TPlatz& Platz = Tabelle[Stelle];
        if (Platz.NrPlusEins == 0) [[unlikely]]
            return Neu(Inhalt, Von, Bytes, Kopf, Stelle);
        if (Platz.Kopf[0] == Kopf[0] && Platz.Kopf[1] == Kopf[1] && Platz.Laenge == Bytes &&
            (Bytes <= 16 ||
             std::memcmp(Inhalt.data() + Anfang[Platz.NrPlusEins - 1], Name, Bytes) == 0))
            return Platz.NrPlusEins - 1;
    }
}

std::uint32_t TRanglistendaten::TNamen::Neu(std::string_view Inhalt, std::uint32_t Von,
                                            std::uint32_t Bytes,
                                            const std::array<std::uint64_t, 2>& Kopf,
                                            std::size_t Stelle) {
    const auto Nr = static_cast<std::uint32_t>(Anfang.size());
    Anfang.push_back(Von);
    Laenge.push_back(Bytes);
    Tabelle[Stelle] = TPlatz{Kopf, Bytes, Nr + 1};
    // At most a quarter full, so that a search nearly always ends at its first slot.
    if (4 * Anfang.size() > Tabelle.size()) {
        std::vector<TPlatz> Alt(2 * Tabelle.size());
        Alt.swap(Tabelle);
        --Verschiebung;
        const std::size_t Maske = Tabelle.size() - 1;
        for (const TPlatz& Platz : Alt) {
            if (Platz.NrPlusEins == 0)
                continue;
            const std::string_view Name = Inhalt.substr(Anfang[Platz.NrPlusEins - 1], Platz.Laenge);
            std::size_t Frei = HashVon(Platz.Kopf, Name) >> Verschiebung;
            while (Tabelle[Frei].NrPlusEins != 0)
                Frei = (Frei + 1) & Maske;
            Tabelle[Frei] = Platz;
        }
    }
    return Nr;
}

std::int64_t TRanglistendaten::TNamen::Suche(std::string_view Inhalt, std::string_view Name) const {
    const std::array<std::uint64_t, 2> Kopf = KopfVon(Name.data(), Name.size(), Name.size());
    const std::size_t Maske = Tabelle.size() - 1;
    for (std::size_t Stelle = HashVon(Kopf, Name) >> Verschiebung; Tabelle[Stelle].NrPlusEins != 0;
         Stelle = (Stelle + 1) & Maske) {
        const TPlatz& Platz = Tabelle[Stelle];
        if (Platz.Kopf[0] == Kopf[0] && Platz.Kopf[1] == Kopf[1] && Platz.Laenge == Name.size() &&
            Inhalt.substr(Anfang[Platz.NrPlusEins - 1], Platz.Laenge) == Name)
            return Platz.NrPlusEins - 1;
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
    Zeiten = std::make_unique<TZeiten>(Regional);

    // Parts end right after a carriage return, so that each holds whole lines. The first is
    // read on this thread, the others beside it.
    const unsigned Kerne = std::max(1u, std::thread::hardware_concurrency());
    const auto AnzahlTeile = static_cast<std::size_t>(
        std::min<std::size_t>({Kerne, TEILE_MAX, Inhalt.size() / TEILGROESSE_MIN + 1}));
    std::vector<std::size_t> Grenzen{0};
    for (std::size_t k = 1; k < AnzahlTeile; ++k) {
        const std::size_t Mitte = std::max(Grenzen.back(), Inhalt.size() * k / AnzahlTeile);
        const std::size_t Zeilenende = Inhalt.find(ZEILENENDE, Mitte);
        Grenzen.push_back(Zeilenende == std::string::npos ? Inhalt.size() : Zeilenende + 1);
    }
    Grenzen.push_back(Inhalt.size());
    Teile.resize(AnzahlTeile);
    // Lines that Fribo writes are 35 to 60 bytes long; reserving for short ones saves the
    // copies of a growing vector (pages never written take no memory). Reserved here, so that
    // the memory comes from this thread's pool, which keeps what earlier loads gave back.
    for (std::size_t k = 0; k < AnzahlTeile; ++k)
        Teile[k].Zeilen.reserve((Grenzen[k + 1] - Grenzen[k]) / 32 + 1);
    std::vector<std::exception_ptr> Fehler(AnzahlTeile);
    const auto Lies = [&](std::size_t k) {
        try {
            LiesTeil(Grenzen[k], Grenzen[k + 1], Teile[k], Fortschritt, Abbruch);
        } catch (...) {
            Fehler[k] = std::current_exception();
        }
    };
    std::vector<std::thread> Faeden;
    for (std::size_t k = 1; k < AnzahlTeile; ++k)
        Faeden.emplace_back(Lies, k);
    Lies(0);
    for (std::thread& Faden : Faeden)
        Faden.join();
    for (const std::exception_ptr& Ausnahme : Fehler)
        if (Ausnahme)
            std::rethrow_exception(Ausnahme);

    // The first part's pupils are the file's; the others' are looked up or added in order.
    Namen = std::move(Teile[0].Namen);
    std::int32_t Versatz = 0;
    for (TTeil& Teil : Teile) {
        if (&Teil != &Teile[0]) {
            for (std::size_t n = 0; n < Teil.Namen.Anfang.size(); ++n)
                Teil.Spieler.push_back(
                    Namen.Nummer(Inhalt, Teil.Namen.Anfang[n], Teil.Namen.Laenge[n]));
            Teil.Namen = TNamen{};
        } else {
            Teil.Spieler.resize(Namen.Anfang.size());
            for (std::uint32_t n = 0; n < Teil.Spieler.size(); ++n)
                Teil.Spieler[n] = n;
        }
        Teil.Erste = Anzahl;
        Teil.Versatz = Versatz;
        Anzahl += Teil.Zeilen.size();
        Beschaedigt += Teil.Beschaedigt;
        Versatz += Teil.Nummern;
    }
    Index = std::make_unique<TIndex>();
    if (Fortschritt)
        Fortschritt->store(Inhalt.size(), std::memory_order_relaxed);
}

void TRanglistendaten::LiesTeil(std::size_t Von, std::size_t Bis, TTeil& Teil,
                                std::atomic<std::size_t>* Fortschritt,
                                const std::atomic<bool>* Abbruch) const {
    // Works on locals and hands them over at the end: the parts lie side by side in memory,
    // and threads writing to neighbouring fields for every line would slow each other down.
    std::vector<TZeilenkern> Zeilen = std::move(Teil.Zeilen);
    TNamen Namen;
    std::int32_t Nummern = 0;
    std::size_t Beschaedigte = 0;
    const std::string_view Ganz(Inhalt);
    std::size_t Gemeldet = Von;
    std::size_t LetztesEnde = Von; // after the last line read
    // The moments are left for later: most loads are never sorted by date.
    FuerJedeErgebniszeile(
        Ganz.substr(Von, Bis - Von), Dezimaltrenner, nullptr,
        [&](int Nummer, std::string_view Text, const TZeilenwerte& Werte) {
            const auto Anfang = static_cast<std::uint32_t>(Text.data() - Ganz.data());
            const auto Laenge = static_cast<std::uint32_t>(Text.size());
            Zeilen.push_back(
                {Anfang, Laenge, Nummer,
                 Namen.Nummer(Ganz, Anfang, static_cast<std::uint32_t>(Werte.NamensLaenge)),
                 Werte.Stufe, Werte.AnzahlRichtige, Werte.Erfolgszahl, Werte.Merkmale,
                 Werte.Quote});
            Nummern = Nummer;
            Beschaedigte += Werte.Merkmale != ALLES_GELESEN ? 1 : 0;
            LetztesEnde = Anfang + Laenge;
            if ((Zeilen.size() & 0xFFF) == 0) {
                if (Fortschritt)
                    Fortschritt->fetch_add(LetztesEnde - Gemeldet, std::memory_order_relaxed);
                Gemeldet = LetztesEnde;
                return !(Abbruch && Abbruch->load(std::memory_order_relaxed));
            }
            return true;
        });
    // Empty lines after the last one read count too. Every part but the last ends with a
    // carriage return, as does every line counted in it.
    if (!Zeilen.empty() && LetztesEnde < Bis)
        ++LetztesEnde; // the last line's own carriage return, counted by its number
    for (std::size_t i = LetztesEnde; i < Bis; ++i)
        Nummern += Ganz[i] == ZEILENENDE ? 1 : 0;
    if (Fortschritt)
        Fortschritt->fetch_add(Bis - Gemeldet, std::memory_order_relaxed);
    Teil.Zeilen = std::move(Zeilen);
    Teil.Namen = std::move(Namen);
    Teil.Nummern = Nummern;
    Teil.Beschaedigt = Beschaedigte;
}

std::span<const std::uint32_t> TRanglistendaten::ZeilenVon(std::uint32_t SpielerNr) const {
    if (!Index)
        return {}; // no file read
    std::call_once(Index->Gebaut, [this] {
        // Counted per pupil, then each row put at its pupil's next place.
        std::vector<std::uint32_t> Anfang(Namen.Anfang.size() + 1, 0);
        for (const TTeil& Teil : Teile)
            for (const TZeilenkern& Zeile : Teil.Zeilen)
                ++Anfang[Teil.Spieler[Zeile.SpielerNr] + 1];
        for (std::size_t k = 1; k < Anfang.size(); ++k)
            Anfang[k] += Anfang[k - 1];
        std::vector<std::uint32_t> Zeilen(Anzahl);
        std::vector<std::uint32_t> Naechste(Anfang.begin(), Anfang.end() - 1);
        for (const TTeil& Teil : Teile)
            for (std::size_t i = 0; i < Teil.Zeilen.size(); ++i)
                Zeilen[Naechste[Teil.Spieler[Teil.Zeilen[i].SpielerNr]]++] =
                    static_cast<std::uint32_t>(Teil.Erste + i);
        Index->Anfang = std::move(Anfang);
        Index->Zeilen = std::move(Zeilen);
    });
    const std::vector<std::uint32_t>& Anfang = Index->Anfang;
    return std::span<const std::uint32_t>(Index->Zeilen)
        .subspan(Anfang[SpielerNr], Anfang[SpielerNr + 1] - Anfang[SpielerNr]);
}

TZeitschluessel TRanglistendaten::Zeitpunkt(std::size_t i) const {
    if (Zeiten->Fertig.load(std::memory_order_acquire))
        return Zeiten->Schluessel[i];
    const std::string_view Zeile = Text(i);
    TZeilenwerte Werte;
    LiesZeileAb(Zeile.data(), Zeile.data() + Zeile.size(), Dezimaltrenner, &Zeiten->Leser, Werte);
    return Werte.Zeitpunkt;
}

const std::vector<TZeitschluessel>& TRanglistendaten::Zeitpunkte() const {
    static const std::vector<TZeitschluessel> Keine;
    if (!Zeiten)
        return Keine; // no file read
    std::call_once(Zeiten->Gelesen, [this] {
        std::vector<TZeitschluessel> Schluessel(Anzahl);
        for (std::size_t i = 0; i < Anzahl; ++i)
            Schluessel[i] = Zeitpunkt(i);
        Zeiten->Schluessel = std::move(Schluessel);
        Zeiten->Fertig.store(true, std::memory_order_release);
    });
    return Zeiten->Schluessel;
}

} // namespace fribo
