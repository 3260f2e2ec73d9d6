/*
 * Counts the files of a task record into one compact store and answers the questions of the view
 * and the printed page from it. ZaehleTeil counts each file by itself with its own numbers, side
 * by side with others; Fuege then renumbers the parts and groups all answers by task. Afterwards
 * the answers of task t lie in Antworten from Beginn[t] up to Beginn[t + 1], and each points to
 * its exercise, which holds pupil, level and day. Filters are therefore worked out per exercise by
 * Maske and looked up for each answer. ErmittleSchwierige ranks tasks from the figures that Werte
 * returns.
 */
#include "evaluation/aufgaben/aufgabenstatistik.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <iterator>
#include <map>
#include <new>
#include <thread>

namespace fribo {

namespace {

constexpr std::int64_t SEKUNDEN_PRO_TAG = 86400;
// A time is kept in 31 bits: about 24 days, more than any answer takes.
constexpr std::int64_t GROESSTE_MS = (std::int64_t{1} << 31) - 1;

// Needs at least one value and reorders the vector it is given.
std::int64_t Median(std::vector<std::uint32_t>& Werte) {
    const std::size_t n = Werte.size();
    const auto Mitte = Werte.begin() + static_cast<std::ptrdiff_t>(n / 2);
    std::nth_element(Werte.begin(), Mitte, Werte.end());
    const std::int64_t Oben = *Mitte;
    if (n % 2 == 1)
        return Oben;
    // With an even count, nth_element has left the smaller half before Mitte, and its largest
    // value is the lower middle one. For 4, 1, 3, 2 that gives Oben 3 and Unten 2, and the result
    // is 2, rounded down.
    const std::int64_t Unten = *std::max_element(Werte.begin(), Mitte);
    return (Unten + Oben) / 2;
}

} // namespace

// The tests run from worst to best: too many errors or too slow a median is enough for Ueben,
// while Sicher needs both values to be good. Of 10 answers, 4 wrong give 40 > 30 and so Ueben, 3
// wrong do not, and 1 wrong (10 <= 10) still allows Sicher. The counts are widened to 64 bits so
// that the products cannot overflow.
TBewertung Bewerte(const TAufgabenwert& Wert) {
    if (Wert.Antworten == 0)
        return TBewertung::Keine;
    const std::uint64_t Falsch = Wert.Falsch;
    const std::uint64_t Alle = Wert.Antworten;
    if (Falsch * 10 > Alle * 3 || Wert.MedianMs > LANGSAM_MS)
        return TBewertung::Ueben;
    if (Falsch * 10 <= Alle && Wert.MedianMs <= FLUESSIG_MS)
        return TBewertung::Sicher;
    return TBewertung::Unsicher;
}

// Text for people, with a typographic dot and minus sign. It does not fit the index, whose keys
// hold the record's own operator and line breaks between the parts.
std::string SchreibeAufgabe(const TAufgabenschluessel& Aufgabe) {
    std::string Zeichen = Aufgabe.Operator;
    if (Zeichen == "*")
        Zeichen = "\u00B7";
    else if (Zeichen == "-")
        Zeichen = "\u2212";
    return Aufgabe.Zahl1 + " " + Zeichen + " " + Aufgabe.Zahl2;
}

std::int64_t TagDerSekunden(std::int64_t Sekunden) {
    std::int64_t Tag = Sekunden / SEKUNDEN_PRO_TAG;
    // Division rounds towards zero, so moments before day 0 need a correction: -1 gives 0 with
    // remainder -1 and becomes day -1, while -86400 has no remainder and stays at -1.
    if (Sekunden % SEKUNDEN_PRO_TAG < 0)
        --Tag;
    return Tag;
}

namespace {

// Runs Arbeit(i) for every i below Anzahl, on up to Faeden threads at once (this one among
// them); returns when all are done.
template <class TArbeit> void Nebeneinander(std::size_t Anzahl, unsigned Faeden, TArbeit Arbeit) {
    // The threads draw their indices from this shared counter, so each index is handled once, but
    // in no fixed order. Arbeit must therefore write to places that belong to its index alone. An
    // exception that leaves Arbeit on a helper thread ends the program.
    std::atomic<std::size_t> Naechste{0};
    const auto Arbeite = [&] {
        for (std::size_t i = Naechste++; i < Anzahl; i = Naechste++)
            Arbeit(i);
    };
    // Declared after Naechste and Arbeite, so it is destroyed first: the helpers are joined while
    // the objects they refer to still exist.
    std::vector<std::jthread> Helfer;
    // The calling thread counts as one: 4 threads for 2 pieces of work give Helfende = 2 and so a
    // single helper. With no work no helper is started.
    const std::size_t Helfende = std::min<std::size_t>(std::max(Faeden, 1u), Anzahl);
    for (std::size_t i = 1; i < Helfende; ++i)
        Helfer.emplace_back(Arbeite);
    Arbeite();
} // the helpers are joined as they go

// Nearly every task has an operator and two whole operands below 100 (the multiplication
// table, and the levels 1 and 2). Such a task is found in a table of all of them without
// building and hashing its text, which took a tenth of the count's time, and never enters a
// part's map of texts, whose thousands of nodes took as long again to make and free (the
// files of 10^7 lines read and counted on 2 processors: 0.46 s from 0.60 s). The table is
// one per thread and told apart per file by a number, so it is never cleared.
constexpr int KLEIN = 100;

// Reads "0" to "99" in their plain spelling and returns -1 for anything else, such as "100", "-3"
// or an empty text.
int KleineZahl(std::string_view Text) {
    if (Text.empty() || Text.size() > 2 || Text[0] < '0' || Text[0] > '9')
        return -1;
    if (Text.size() == 1)
        return Text[0] - '0';
    // "07" is refused because it would share its place with "7", although the two are different
    // tasks in the map of texts.
    if (Text[1] < '0' || Text[1] > '9' || Text[0] == '0')
        return -1;
    return (Text[0] - '0') * 10 + (Text[1] - '0');
}

// The place of a task in the table, or -1 when it does not fit.
int KleinePlatz(std::string_view Operator, std::string_view Zahl1, std::string_view Zahl2) {
    if (Operator.size() != 1)
        return -1;
    const std::size_t Zeichen = std::string_view("+-*:").find(Operator[0]);
    if (Zeichen == std::string_view::npos)
        return -1;
    const int a = KleineZahl(Zahl1);
    const int b = KleineZahl(Zahl2);
    if (a < 0 || b < 0)
        return -1;
    // For 7 * 8 the operator has index 2, which gives (2 * 100 + 7) * 100 + 8 = 20708. The largest
    // place is 39999, so a table of 4 * KLEIN * KLEIN entries holds them all.
    return (static_cast<int>(Zeichen) * KLEIN + a) * KLEIN + b;
}

// Aufgabe means something only while Datei equals the number of the file being counted; otherwise
// it is left over from an earlier one.
struct TKleinEintrag {
    std::uint64_t Datei = 0; // whose entry it is; 0: nobody's
    int Aufgabe = 0;
};

// Shared by all threads and raised before use, so the first number given out is 1 and 0 stays free
// for unused entries.
std::atomic<std::uint64_t> LetzteDatei{0};

} // namespace

// One file's count, with its own numbers for pupils, tasks and exercises.
struct TAufgabenstatistik::TTeil {
    struct TRoh {
        std::uint32_t Aufgabe;
        TAntwort Antwort;
    };
    std::vector<std::string> Namen;
    std::unordered_map<std::string, int> Namensindex;
    // A task's number is its position here, and Anzahl grows in step with it.
    std::vector<TAufgabenschluessel> Schluessel;
    // Holds just the tasks that have no place in the table of small ones.
    std::unordered_map<std::string, int> Aufgabenindex;
    std::vector<std::string> Stempeltexte;
    std::vector<TUebung> Uebungen;
    std::vector<TRoh> Roh;             // in record order
    std::vector<std::uint32_t> Anzahl; // answers per task
    std::size_t Beschaedigt = 0;
};

// Counts one file's text in a single pass. Several threads may run it at once, since what outlasts
// a call is a table per thread and an atomic counter.
TAufgabenstatistik::TTeil TAufgabenstatistik::ZaehleTeil(std::string_view Inhalt,
                                                         const TDatumsformate& Formate) {
    TTeil T;
    // A guess of 64 bytes per line that saves regrowth; a wrong guess costs memory or time but
    // changes no result.
    T.Roh.reserve(Inhalt.size() / 64);
    // The lines of one exercise stand together: its name, stamp and level are looked up once.
    bool HatUebung = false;
    std::string Name;
    std::string Stempel;
    int Stufe = 0;
    std::string Schluessel;
    thread_local std::vector<TKleinEintrag> Klein(4 * KLEIN * KLEIN);
    // The new number makes all entries left in the table by earlier files count as absent.
    const std::uint64_t Datei = ++LetzteDatei;
    T.Beschaedigt = FuerJedeAufgabe(Inhalt, [&](const TAufgabenAnsicht& Zeile) {
        // A line is compared with the exercise before it and no other, so an exercise whose lines
        // are interrupted by another's gets a second entry. The first line must not have WieVorher
        // set, as each answer refers to the newest exercise.
        if (!Zeile.WieVorher && (!HatUebung || Zeile.Stufe != Stufe || Zeile.Zeitpunkt != Stempel ||
                                 Zeile.Name != Name)) {
            HatUebung = true;
            Stufe = Zeile.Stufe;
            Name = Zeile.Name;
            Stempel = Zeile.Zeitpunkt;
            const auto [Eintrag, Neu] =
                T.Namensindex.try_emplace(Name, static_cast<int>(T.Namen.size()));
            if (Neu)
                T.Namen.push_back(Name);
            TUebung Uebung;
            Uebung.Schueler = static_cast<std::uint32_t>(Eintrag->second);
            Uebung.Stufe = Stufe;
            // The field has 8 bits; a value outside 0 to 127 leaves it at its default.
            if (Zeile.Sekunden >= 0 && Zeile.Sekunden <= 127)
                Uebung.Sekunden = static_cast<std::int8_t>(Zeile.Sekunden);
            Uebung.Kommazahlen = Zeile.Kommazahlen;
            const std::int64_t Moment = LiesZeitpunkt(Stempel, Formate);
            // An exercise with an unreadable stamp is kept and its answers count, but its day
            // stays at the default.
            if (Moment != KEIN_ZEITPUNKT)
                Uebung.Tag = TagDerSekunden(Moment);
            // Neighbouring exercises with the same stamp, say of two pupils, share one text.
            // Comparing with the last text is enough for that.
            if (T.Stempeltexte.empty() || T.Stempeltexte.back() != Stempel)
                T.Stempeltexte.push_back(Stempel);
            Uebung.Stempel = static_cast<std::uint32_t>(T.Stempeltexte.size() - 1);
            T.Uebungen.push_back(Uebung);
        }
        int Aufgabe = -1;
        const int Platz = KleinePlatz(Zeile.Operator, Zeile.Zahl1, Zeile.Zahl2);
        if (Platz >= 0) {
            TKleinEintrag& Eintrag = Klein[static_cast<std::size_t>(Platz)];
            // The first time this file has the task, the entry is claimed with the next free
            // number. The size has to be taken before the push_back that fills that position.
            if (Eintrag.Datei != Datei) {
                Eintrag = {Datei, static_cast<int>(T.Schluessel.size())};
                T.Schluessel.push_back({std::string(Zeile.Operator), std::string(Zeile.Zahl1),
                                        std::string(Zeile.Zahl2)});
                T.Anzahl.push_back(0);
            }
            Aufgabe = Eintrag.Aufgabe;
        } else {
            // The line breaks keep the parts apart: without them 1 + 12 and 11 + 2 would both read
            // "+112". Fuege and FindeAufgabe build their keys in the same way, so the three must
            // change together.
            Schluessel.assign(Zeile.Operator);
            Schluessel += '\n';
            Schluessel += Zeile.Zahl1;
            Schluessel += '\n';
            Schluessel += Zeile.Zahl2;
            auto Gefunden = T.Aufgabenindex.find(Schluessel);
            if (Gefunden == T.Aufgabenindex.end()) {
                Gefunden =
                    T.Aufgabenindex.emplace(Schluessel, static_cast<int>(T.Schluessel.size()))
                        .first;
                T.Schluessel.push_back({std::string(Zeile.Operator), std::string(Zeile.Zahl1),
                                        std::string(Zeile.Zahl2)});
                T.Anzahl.push_back(0);
            }
            Aufgabe = Gefunden->second;
        }
        ++T.Anzahl[static_cast<std::size_t>(Aufgabe)];
        // Time and verdict share 32 bits, the lowest being the verdict: 2500 ms and wrong is
        // stored as 5001. The cap at 31 bits keeps the shift from losing the top bit.
        const auto Ms = static_cast<std::uint32_t>(std::min(Zeile.Millisekunden, GROESSTE_MS));
        // Any verdict other than Richtig counts as wrong.
        const std::uint32_t Falsch = Zeile.Urteil == TUrteil::Richtig ? 0 : 1;
        T.Roh.push_back({static_cast<std::uint32_t>(Aufgabe),
                         {static_cast<std::uint32_t>(T.Uebungen.size() - 1), (Ms << 1) | Falsch}});
    });
    return T;
}

// Joins the parts and empties them on the way. Numbers are given out in the order of the parts, so
// the result does not depend on which thread finished first.
TAufgabenstatistik TAufgabenstatistik::Fuege(std::vector<TTeil>& Teile, unsigned Faeden) {
    TAufgabenstatistik S;
    // The parts' numbers in the whole, parts in order.
    std::vector<std::vector<std::uint32_t>> Aufgabennummer(Teile.size());
    std::vector<std::uint32_t> ErsteUebung(Teile.size());
    // The small tasks' numbers in the whole, found without building and hashing their text
    // for each of the thousands of parts; -1: not seen yet.
    std::vector<int> Klein(4 * KLEIN * KLEIN, -1);
    for (std::size_t i = 0; i < Teile.size(); ++i) {
        TTeil& T = Teile[i];
        S.BeschaedigteZeilen += T.Beschaedigt;
        std::vector<std::uint32_t> Schuelernummer;
        Schuelernummer.reserve(T.Namen.size());
        for (std::string& Name : T.Namen) {
            // The index takes a copy of the name as its key, so the name itself can be moved into
            // the list afterwards.
            const auto [Eintrag, Neu] =
                S.Schuelerindex.try_emplace(Name, static_cast<int>(S.Schuelernamen.size()));
            if (Neu)
                S.Schuelernamen.push_back(std::move(Name));
            Schuelernummer.push_back(static_cast<std::uint32_t>(Eintrag->second));
        }
        Aufgabennummer[i].reserve(T.Schluessel.size());
        for (const TAufgabenschluessel& Aufgabe : T.Schluessel) {
            const int Platz = KleinePlatz(Aufgabe.Operator, Aufgabe.Zahl1, Aufgabe.Zahl2);
            if (Platz >= 0 && Klein[static_cast<std::size_t>(Platz)] >= 0) {
                Aufgabennummer[i].push_back(
                    static_cast<std::uint32_t>(Klein[static_cast<std::size_t>(Platz)]));
                continue;
            }
            // The first sight of a small task goes through the index as well, because FindeAufgabe
            // later looks it up there.
            const auto [Eintrag, Neu] = S.Aufgabenindex.try_emplace(
                Aufgabe.Operator + '\n' + Aufgabe.Zahl1 + '\n' + Aufgabe.Zahl2,
                static_cast<int>(S.Schluessel.size()));
            if (Neu)
                S.Schluessel.push_back(Aufgabe);
            Aufgabennummer[i].push_back(static_cast<std::uint32_t>(Eintrag->second));
            if (Platz >= 0)
                Klein[static_cast<std::size_t>(Platz)] = Eintrag->second;
        }
        // The exercises of a part are appended as a block, so adding this offset turns its numbers
        // into those of the whole: after a first part with 3 exercises, number 0 of the second
        // becomes 3. Stamps are shifted likewise.
        ErsteUebung[i] = static_cast<std::uint32_t>(S.Uebungen.size());
        const auto ErsterStempel = static_cast<std::uint32_t>(S.Stempeltexte.size());
        for (TUebung Uebung : T.Uebungen) {
            Uebung.Schueler = Schuelernummer[Uebung.Schueler];
            Uebung.Stempel += ErsterStempel;
            S.Uebungen.push_back(Uebung);
        }
        for (std::string& Stempel : T.Stempeltexte)
            S.Stempeltexte.push_back(std::move(Stempel));
    }

    // Grouped by task, in record order within each task: a counting sort, which is stable.
    // Each part's answers of a task go to their own slots after the earlier parts', so the
    // parts are put in place side by side.
    S.Beginn.assign(S.Schluessel.size() + 1, 0);
    // Counts are entered one place higher, so that the running sum yields the starts. Tasks with
    // 2, 0 and 3 answers give 0, 2, 0, 3 and then 0, 2, 2, 5: the second task is empty and the
    // third has slots 2 to 4.
    for (std::size_t i = 0; i < Teile.size(); ++i)
        for (std::size_t l = 0; l < Teile[i].Anzahl.size(); ++l)
            S.Beginn[Aufgabennummer[i][l] + 1] += Teile[i].Anzahl[l];
    for (std::size_t t = 1; t < S.Beginn.size(); ++t)
        S.Beginn[t] += S.Beginn[t - 1];
    std::vector<std::size_t> Stelle(S.Beginn.begin(), S.Beginn.end() - 1);
    std::vector<std::vector<std::size_t>> Anfang(Teile.size());
    // Shares out each task's slots among the parts. If a task starts at slot 5 and the first part
    // has 2 answers to it, the second part begins at slot 7.
    for (std::size_t i = 0; i < Teile.size(); ++i)
        for (std::size_t l = 0; l < Teile[i].Anzahl.size(); ++l) {
            std::size_t& Frei = Stelle[Aufgabennummer[i][l]];
            Anfang[i].push_back(Frei);
            Frei += Teile[i].Anzahl[l];
        }
    // The full size is set before the threads start, since they write by index and growth would
    // move the elements under them.
    S.Antworten.resize(S.Beginn.back());
    Nebeneinander(Teile.size(), Faeden, [&](std::size_t i) {
        std::vector<std::size_t>& Frei = Anfang[i];
        for (const TTeil::TRoh& Eintrag : Teile[i].Roh) {
            TAntwort Antwort = Eintrag.Antwort;
            Antwort.Uebung += ErsteUebung[i];
            S.Antworten[Frei[Eintrag.Aufgabe]++] = Antwort;
        }
        // The part is given back as soon as it is in place, on this thread: all parts freed one
        // after the other at the end took 0.1 s of the view's wait on 2 processors.
        Teile[i] = TTeil{};
    });
    return S;
}

// A single text takes the same way as many files, as one part on the calling thread.
TAufgabenstatistik TAufgabenstatistik::Zaehle(std::string_view Inhalt,
                                              const TDatumsformate& Formate) {
    std::vector<TTeil> Teile;
    Teile.push_back(ZaehleTeil(Inhalt, Formate));
    return Fuege(Teile, 1);
}

// Lies is called from several threads at once if Faeden allows it, so it must be able to bear
// that. Each file's outcome is stored under its own index, which keeps the messages in the order
// of Pfade.
TDateizaehlung TAufgabenstatistik::ZaehleDateien(const std::vector<std::string>& Pfade,
                                                 const TLeser& Lies, const TDatumsformate& Formate,
                                                 unsigned Faeden) {
    struct TDatei {
        bool Gelesen = false;
        std::string Meldung;
        std::exception_ptr Speicher; // std::bad_alloc, thrown on in this thread
    };
    std::vector<TTeil> Teile(Pfade.size());
    std::vector<TDatei> Dateien(Pfade.size());
    Nebeneinander(Pfade.size(), Faeden, [&](std::size_t i) {
        try {
            const std::optional<std::string> Inhalt = Lies(Pfade[i]);
            // Nothing read means no message and no file counted; the part stays empty and adds
            // nothing in Fuege.
            if (!Inhalt)
                return;
            // The part is assigned after its count is complete, so a file that fails halfway
            // contributes no answers.
            Teile[i] = ZaehleTeil(*Inhalt, Formate);
            Dateien[i].Gelesen = true;
        } catch (const std::bad_alloc&) {
            // Has to be caught before std::exception, its base class. It is kept apart because
            // lack of memory ends the whole count below, while any other error costs one file and
            // leaves a message.
            Dateien[i].Speicher = std::current_exception();
        } catch (const std::exception& Fehler) {
            Dateien[i].Meldung = Fehler.what();
        }
    });
    TDateizaehlung Ergebnis;
    for (const TDatei& Datei : Dateien) {
        if (Datei.Speicher)
            std::rethrow_exception(Datei.Speicher);
        if (Datei.Gelesen)
            ++Ergebnis.Dateien;
        if (!Datei.Meldung.empty())
            Ergebnis.Meldungen.push_back(Datei.Meldung);
    }
    Ergebnis.Statistik = Fuege(Teile, Faeden);
    return Ergebnis;
}

// Finds a name by its exact spelling. Check for -1 before putting the result into a
// TAufgabenfilter, where a negative number stands for all pupils.
int TAufgabenstatistik::FindeSchueler(std::string_view Name) const {
    const auto Gefunden = Schuelerindex.find(std::string(Name));
    return Gefunden == Schuelerindex.end() ? -1 : Gefunden->second;
}

// Expects operator and operands as the record writes them, "*" and not the dot of SchreibeAufgabe.
// The number found is the index into the result of Werte and the argument for Verfehlt.
int TAufgabenstatistik::FindeAufgabe(std::string_view Operator, std::string_view Zahl1,
                                     std::string_view Zahl2) const {
    std::string Text(Operator);
    Text += '\n';
    Text += Zahl1;
    Text += '\n';
    Text += Zahl2;
    const auto Gefunden = Aufgabenindex.find(Text);
    return Gefunden == Aufgabenindex.end() ? -1 : Gefunden->second;
}

// Visits the exercises in the order in which they were joined. The texts passed are views into
// this object, so a visitor that keeps them longer than it lives must copy them.
void TAufgabenstatistik::FuerJedeUebung(
    const std::function<void(std::string_view Name, std::string_view Zeitpunkt, int Sekunden,
                             bool Kommazahlen)>& Besuche) const {
    for (const TUebung& Uebung : Uebungen)
        Besuche(Schuelernamen[Uebung.Schueler], Stempeltexte[Uebung.Stempel], Uebung.Sekunden,
                Uebung.Kommazahlen);
}

std::vector<int> TAufgabenstatistik::Stufen() const {
    std::vector<int> Liste;
    // The search through the list found so far is quick as long as the record has few different
    // levels.
    for (const TUebung& Uebung : Uebungen)
        if (std::find(Liste.begin(), Liste.end(), Uebung.Stufe) == Liste.end())
            Liste.push_back(Uebung.Stufe);
    std::sort(Liste.begin(), Liste.end());
    return Liste;
}

std::vector<unsigned char> TAufgabenstatistik::Maske(const TAufgabenfilter& Filter) const {
    // As soon as one end of the period is set, exercises without a known day drop out; with both
    // ends open they count.
    const bool Zeitraum = Filter.VonTag != TAufgabenfilter::OFFEN_UNTEN ||
                          Filter.BisTag != TAufgabenfilter::OFFEN_OBEN;
    std::vector<unsigned char> Ja(Uebungen.size());
    for (std::size_t u = 0; u < Uebungen.size(); ++u) {
        const TUebung& Uebung = Uebungen[u];
        Ja[u] = (Filter.Schueler < 0 ||
                 Uebung.Schueler == static_cast<std::uint32_t>(Filter.Schueler)) &&
                (Filter.Stufe == 0 || Uebung.Stufe == Filter.Stufe) &&
                (!Zeitraum || (Uebung.Tag != TAufgabenfilter::OFFEN_UNTEN &&
                               Uebung.Tag >= Filter.VonTag && Uebung.Tag <= Filter.BisTag));
    }
    return Ja;
}

// Returns one entry per task, at the task's number, even if the filter leaves it no answers.
std::vector<TAufgabenwert> TAufgabenstatistik::Werte(const TAufgabenfilter& Filter,
                                                     unsigned Faeden) const {
    const std::vector<unsigned char> Ja = Maske(Filter);
    std::vector<TAufgabenwert> Ergebnis(Schluessel.size());
    // Blocks of tasks side by side; a task's median needs only its own answers.
    constexpr std::size_t BLOCK = 4;
    // The number of blocks is rounded up: 10 tasks give (10 + 3) / 4 = 3 blocks, the last of which
    // ends at task 9. Each block writes to its own entries, and Ja is just read, so no lock is
    // needed.
    Nebeneinander((Schluessel.size() + BLOCK - 1) / BLOCK, Faeden, [&](std::size_t Block) {
        std::vector<std::uint32_t> Zeiten;
        const std::size_t Ende = std::min(Schluessel.size(), (Block + 1) * BLOCK);
        for (std::size_t t = Block * BLOCK; t < Ende; ++t) {
            // Emptying keeps the memory, which the next task in the block uses again.
            Zeiten.clear();
            TAufgabenwert& Wert = Ergebnis[t];
            for (std::size_t i = Beginn[t]; i < Beginn[t + 1]; ++i) {
                const TAntwort& Antwort = Antworten[i];
                if (!Ja[Antwort.Uebung])
                    continue;
                Wert.Falsch += Antwort.MsUndFalsch & 1;
                Zeiten.push_back(Antwort.MsUndFalsch >> 1);
            }
            Wert.Antworten = static_cast<std::uint32_t>(Zeiten.size());
            // Median needs a value; a task without answers keeps the default.
            if (!Zeiten.empty())
                Wert.MedianMs = Median(Zeiten);
        }
    });
    return Ergebnis;
}

std::vector<std::pair<int, std::uint32_t>>
TAufgabenstatistik::Verfehlt(int Aufgabe, const TAufgabenfilter& Filter) const {
    std::vector<std::pair<int, std::uint32_t>> Liste;
    if (Aufgabe < 0 || static_cast<std::size_t>(Aufgabe) >= Schluessel.size())
        return Liste;
    const std::vector<unsigned char> Ja = Maske(Filter);
    // Keyed by pupil number, so the list starts out in the order in which the pupils first appear
    // in the record.
    std::map<int, std::uint32_t> Anzahl;
    const auto t = static_cast<std::size_t>(Aufgabe);
    for (std::size_t i = Beginn[t]; i < Beginn[t + 1]; ++i) {
        const TAntwort& Antwort = Antworten[i];
        if (Ja[Antwort.Uebung] && (Antwort.MsUndFalsch & 1))
            ++Anzahl[static_cast<int>(Uebungen[Antwort.Uebung].Schueler)];
    }
    Liste.assign(Anzahl.begin(), Anzahl.end());
    // The stable sort keeps that order among equals: pupils 0, 1 and 2 with 1, 3 and 3 errors come
    // out as 1, 2, 0.
    std::stable_sort(Liste.begin(), Liste.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    return Liste;
}

std::vector<TUebungsaufgabe> TAufgabenstatistik::Fehlerbox(int Schueler, std::int64_t Jetzt,
                                                           const TDatumsformate& Formate) const {
    if (Schueler < 0 || static_cast<std::size_t>(Schueler) >= Schuelernamen.size())
        return {};
    // The pupil's answers, by exercise and within one exercise and task in record order: the
    // box follows each task's answers in that order.
    struct TEigene {
        std::uint32_t Uebung;
        std::uint32_t Aufgabe;
        std::uint32_t MsUndFalsch;
    };
    std::vector<TEigene> Eigene;
    // Answers are grouped by task and not by pupil, so finding one pupil's takes a pass through
    // all of them.
    for (std::size_t t = 0; t < Schluessel.size(); ++t)
        for (std::size_t i = Beginn[t]; i < Beginn[t + 1]; ++i) {
            const TAntwort& Antwort = Antworten[i];
            if (Uebungen[Antwort.Uebung].Schueler == static_cast<std::uint32_t>(Schueler))
                Eigene.push_back(
                    {Antwort.Uebung, static_cast<std::uint32_t>(t), Antwort.MsUndFalsch});
        }
    // Exercise numbers follow the order of the record. Within an exercise the stable sort keeps
    // the loop's order, by task and then as recorded.
    std::stable_sort(Eigene.begin(), Eigene.end(),
                     [](const TEigene& a, const TEigene& b) { return a.Uebung < b.Uebung; });
    const std::string& Name = Schuelernamen[static_cast<std::size_t>(Schueler)];
    std::vector<TAufgabenZeile> Zeilen;
    Zeilen.reserve(Eigene.size());
    for (const TEigene& Eintrag : Eigene) {
        const TUebung& Uebung = Uebungen[Eintrag.Uebung];
        const TAufgabenschluessel& Aufgabe = Schluessel[Eintrag.Aufgabe];
        TAufgabenZeile Zeile;
        Zeile.Uebung.Name = Name;
        Zeile.Uebung.Zeitpunkt = Stempeltexte[Uebung.Stempel];
        Zeile.Uebung.Stufe = Uebung.Stufe;
        Zeile.Aufgabe.Operator = Aufgabe.Operator;
        Zeile.Aufgabe.Zahl1 = Aufgabe.Zahl1;
        Zeile.Aufgabe.Zahl2 = Aufgabe.Zahl2;
        // The store knows right and wrong and nothing finer, so each verdict that was not Richtig
        // comes back as Falsch.
        Zeile.Aufgabe.Urteil = (Eintrag.MsUndFalsch & 1) ? TUrteil::Falsch : TUrteil::Richtig;
        Zeile.Aufgabe.Millisekunden = Eintrag.MsUndFalsch >> 1;
        Zeilen.push_back(std::move(Zeile));
    }
    return ErmittleFehlerbox(Zeilen, Name, Jetzt, "Alle", Formate);
}

// Werte must come from the same Statistik, since it is indexed by task number, and from the same
// Filter, or the pupils listed by Verfehlt would not match the figures beside them.
std::vector<TSchwierigeAufgaben> ErmittleSchwierige(const TAufgabenstatistik& Statistik,
                                                    const std::vector<TAufgabenwert>& Werte,
                                                    const TAufgabenfilter& Filter,
                                                    std::size_t Anzahl) {
    std::vector<TSchwierigeAufgaben> Liste;
    const std::vector<TAufgabenschluessel>& Aufgaben = Statistik.Aufgaben();
    // Fixes the order of the groups. A task with another operator appears in none of them, and an
    // operator without answers gets no group.
    for (const char* Operator : {"+", "-", "*", ":"}) {
        std::vector<int> Eigene;
        for (std::size_t t = 0; t < Aufgaben.size(); ++t)
            if (Aufgaben[t].Operator == Operator && Werte[t].Antworten > 0)
                Eigene.push_back(static_cast<int>(t));
        if (Eigene.empty())
            continue;
        TSchwierigeAufgaben Gruppe;
        Gruppe.Operator = Operator;
        const auto Wert = [&](int t) -> const TAufgabenwert& {
            return Werte[static_cast<std::size_t>(t)];
        };
        // Ties are broken by the task's text, so that the lists do not depend on the order of
        // the record.
        const auto Text = [&](int t) {
            return SchreibeAufgabe(Aufgaben[static_cast<std::size_t>(t)]);
        };
        std::vector<int> Falsch;
        std::copy_if(Eigene.begin(), Eigene.end(), std::back_inserter(Falsch),
                     [&](int t) { return Wert(t).Falsch > 0; });
        std::sort(Falsch.begin(), Falsch.end(), [&](int a, int b) {
            const TAufgabenwert& A = Wert(a);
            const TAufgabenwert& B = Wert(b);
            if (A.Falsch != B.Falsch)
                return A.Falsch > B.Falsch;
            // A.Falsch / A.Antworten against B's, without division.
            const std::uint64_t AnteilA = std::uint64_t{A.Falsch} * B.Antworten;
            // The error counts are equal here, so the task with fewer answers comes first: 2 of 4
            // against 2 of 10 compares 2 * 10 = 20 with 2 * 4 = 8. The products are taken in 64
            // bits.
            const std::uint64_t AnteilB = std::uint64_t{B.Falsch} * A.Antworten;
            if (AnteilA != AnteilB)
                return AnteilA > AnteilB;
            if (A.MedianMs != B.MedianMs)
                return A.MedianMs > B.MedianMs;
            return Text(a) < Text(b);
        });
        // Chosen from all answered tasks again, so a task that is both often wrong and slow stands
        // in both lists.
        std::vector<int> Langsam;
        std::copy_if(Eigene.begin(), Eigene.end(), std::back_inserter(Langsam),
                     [&](int t) { return Wert(t).MedianMs > FLUESSIG_MS; });
        std::sort(Langsam.begin(), Langsam.end(), [&](int a, int b) {
            if (Wert(a).MedianMs != Wert(b).MedianMs)
                return Wert(a).MedianMs > Wert(b).MedianMs;
            return Text(a) < Text(b);
        });
        for (auto [Quelle, Ziel] :
             {std::pair{&Falsch, &Gruppe.Falsch}, std::pair{&Langsam, &Gruppe.Langsam}}) {
            // Cut before the next loop, because each call of Verfehlt builds a mask over all
            // exercises.
            if (Quelle->size() > Anzahl)
                Quelle->resize(Anzahl);
            for (const int t : *Quelle)
                Ziel->push_back({t, Wert(t), Statistik.Verfehlt(t, Filter)});
        }
        Liste.push_back(std::move(Gruppe));
    }
    return Liste;
}

} // namespace fribo
