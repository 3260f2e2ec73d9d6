/*
 * Turns the runs reported by the benchmark library into medians in nanoseconds and prints them as
 * tables with targets. TSammler::ReportRuns sorts the runs by benchmark name into maps for
 * repetitions, median aggregates and errors. DruckeZusammenfassung reads those maps, so it has to
 * run after the benchmarks have finished. It passes one TTabelle through the tables; this looks up
 * the figures, writes the rows and adds up the missed targets that become the return value. A
 * figure without a measurement travels as an empty optional and ends as a dash.
 */
#include "zusammenfassung.h"

#include <algorithm>
#include <cstdio>
#include <optional>

namespace fribo::bench {

namespace {

// Takes the values by copy, so sorting leaves the collected repetitions in their order. With an
// even count it averages the two middle values: 4, 1, 3, 2 gives 2.5.
std::optional<double> MedianVon(std::vector<double> Werte) {
    if (Werte.empty())
        return std::nullopt;
    std::sort(Werte.begin(), Werte.end());
    const std::size_t Mitte = Werte.size() / 2;
    return Werte.size() % 2 == 1 ? Werte[Mitte] : (Werte[Mitte - 1] + Werte[Mitte]) / 2.0;
}

// Prefers the median of the single repetitions; the library's aggregate steps in when no
// repetition was kept under this name.
std::optional<double> Median(const TSammler& Sammler, const std::string& Name) {
    const auto Eintrag = Sammler.Zeiten.find(Name);
    if (Eintrag == Sammler.Zeiten.end() || Eintrag->second.empty()) {
        if (const auto Aggregat = Sammler.Mediane.find(Name); Aggregat != Sammler.Mediane.end())
            return Aggregat->second;
        return std::nullopt;
    }
    return MedianVon(Eintrag->second);
}

// The unit is chosen before rounding: 1500 becomes "1.50 us", while 999.6 still counts as
// nanoseconds and prints as "1000 ns".
std::string Dauer(double Nanosekunden) {
    char Text[32];
    if (Nanosekunden >= 1e6)
        std::snprintf(Text, sizeof Text, "%.2f ms", Nanosekunden / 1e6);
    else if (Nanosekunden >= 1e3)
        std::snprintf(Text, sizeof Text, "%.2f us", Nanosekunden / 1e3);
    else
        std::snprintf(Text, sizeof Text, "%.0f ns", Nanosekunden);
    return Text;
}

// Format must hold exactly one conversion for a double, as it goes to snprintf unchecked.
std::string Zahl(double Wert, const char* Format = "%.2f") {
    char Text[32];
    std::snprintf(Text, sizeof Text, Format, Wert);
    return Text;
}

// Keeps references to the collector and the stream, so both must outlive it. Verfehlt runs on
// across all tables printed through the same object.
class TTabelle {
public:
    TTabelle(const TSammler& Sammler, std::ostream& Aus) : Sammler(Sammler), Aus(Aus) {}

    // A figure as a ratio of two benchmarks of the same run. Grenze <= 0: shown without target.
    void Verhaeltnis(const std::string& Text, const std::string& Name, const std::string& Basis,
                     double Grenze) {
        const auto Wert = Messung(Name);
        const auto Bezug = Messung(Basis);
        if (!Wert || !Bezug) {
            Zeile(Text, "-", "-", "-", Grenze > 0 ? "<= " + Zahl(Grenze, "%.1f") + "x" : "",
                  Fehlt(Name, Basis, Grenze > 0));
            return;
        }
        // The unrounded ratio is judged: 1.504 against a limit of 1.5 prints as "1.50x" and is
        // still missed.
        const double Faktor = *Wert / *Bezug;
        // Urteil also counts, so it is called only for a figure that has a target.
        Zeile(Text, Dauer(*Wert), Dauer(*Bezug), Zahl(Faktor) + "x",
              Grenze > 0 ? "<= " + Zahl(Grenze, "%.1f") + "x" : "",
              Grenze > 0 ? Urteil(Faktor <= Grenze) : "");
    }

    // The median of single calls against an absolute limit in nanoseconds, with the mean.
    void Absolut(const std::string& Text, const std::string& Name, double GrenzeNs) {
        // The mean decides whether there is a figure at all: if the benchmark reported an error,
        // Messung is empty and the single-call medians are ignored too.
        const auto Mittel = Messung(Name);
        const auto Einzeln = Sammler.Einzelmediane.find(Name);
        std::optional<double> Wert;
        // A median of medians: repetitions with 1800, 1900 and 2300 ns give 1900 ns, which meets a
        // limit of 2000 even though one repetition lies above it.
        if (Mittel && Einzeln != Sammler.Einzelmediane.end())
            Wert = MedianVon(Einzeln->second);
        else if (const auto Aggregat = Sammler.EinzelmedianAggregat.find(Name);
                 Mittel && Aggregat != Sammler.EinzelmedianAggregat.end())
            Wert = Aggregat->second;
        if (!Wert) {
            Zeile(Text, "-", "-", "", "<= " + Dauer(GrenzeNs), Fehlt(Name, Name, true));
            return;
        }
        Zeile(Text, Dauer(*Wert), Dauer(*Mittel), "", "<= " + Dauer(GrenzeNs),
              Urteil(*Wert <= GrenzeNs));
    }

    // Bezug names the third column and also decides on the ratio heading: with "mean" it stays
    // blank, matching the empty ratio that Absolut passes.
    void Kopf(const std::string& Titel, const std::string& Bezug = "baseline") {
        Aus << '\n' << Titel << '\n';
        Zeile("figure", "median", Bezug, Bezug == "baseline" ? "ratio" : "", "target", "result");
    }

    // One failed repetition withdraws the whole benchmark, even if others of the same name
    // delivered times.
    std::optional<double> Messung(const std::string& Name) const {
        if (Sammler.Fehler.contains(Name))
            return std::nullopt;
        return Median(Sammler, Name);
    }

    int Verfehlt = 0;

private:
    // Changes Verfehlt, so call it once per target and row.
    std::string Urteil(bool Erreicht) {
        if (!Erreicht)
            ++Verfehlt;
        return Erreicht ? "met" : "MISSED";
    }

    // Stops at the first error found, so a row whose figure and baseline both failed counts as one
    // miss. Absolut has no baseline and passes its own name twice.
    std::string Fehlt(const std::string& Name, const std::string& Basis, bool MitZiel) {
        for (const std::string& N : {Name, Basis})
            if (const auto F = Sammler.Fehler.find(N); F != Sammler.Fehler.end()) {
                if (MitZiel)
                    ++Verfehlt;
                return "ERROR (" + N + ": " + F->second + ")";
            }
        return "not measured";
    }

    // The widths are minimums: a longer text shifts the columns after it.
    void Zeile(const std::string& Text, const std::string& Wert, const std::string& Bezug,
               const std::string& Faktor, const std::string& Ziel, const std::string& Urteil) {
        char Puffer[512];
        std::snprintf(Puffer, sizeof Puffer, "  %-52s %11s %11s %8s %9s  %s\n", Text.c_str(),
                      Wert.c_str(), Bezug.c_str(), Faktor.c_str(), Ziel.c_str(), Urteil.c_str());
        Aus << Puffer;
    }

    const TSammler& Sammler;
    std::ostream& Aus;
};

} // namespace

void TSammler::ReportRuns(const std::vector<Run>& Laeufe) {
    // The console shows the medians (and single runs without repetitions, and errors).
    std::vector<Run> Anzeige;
    for (const Run& Lauf : Laeufe)
        if ((Lauf.run_type == Run::RT_Aggregate && Lauf.aggregate_name == "median") ||
            Lauf.error_occurred || Lauf.repetitions <= 1)
            Anzeige.push_back(Lauf);
    if (!Anzeige.empty())
        ConsoleReporter::ReportRuns(Anzeige);
    for (const Run& Lauf : Laeufe) {
        // The function name lacks suffixes such as "/real_time", which UseRealTime adds to the
        // full name; the lookups in DruckeZusammenfassung depend on that.
        const std::string& Name = Lauf.run_name.function_name;
        // With --benchmark_*_aggregates_only only the aggregates arrive here.
        if (Lauf.run_type == Run::RT_Aggregate) {
            if (Lauf.aggregate_name == "median" && !Lauf.error_occurred) {
                // The adjusted time is per iteration in the benchmark's own unit. Dividing by the
                // multiplier gives seconds: 2.5 ms / 1000 = 0.0025 s, then 2,500,000 ns.
                Mediane[Name] = Lauf.GetAdjustedRealTime() /
                                benchmark::GetTimeUnitMultiplier(Lauf.time_unit) * 1e9;
                if (const auto Zaehler = Lauf.counters.find(MEDIAN_NS);
                    Zaehler != Lauf.counters.end())
                    EinzelmedianAggregat[Name] = Zaehler->second.value;
            }
            // Aggregates must not reach Zeiten below, where they would count as further
            // repetitions.
            continue;
        }
        if (Lauf.error_occurred) {
            // A later error of the same benchmark replaces the earlier message.
            Fehler[Name] = Lauf.error_message;
            continue;
        }
        if (const auto Zaehler = Lauf.counters.find(MEDIAN_NS); Zaehler != Lauf.counters.end())
            Einzelmediane[Name].push_back(Zaehler->second.value);
        const double Sekunden =
            Lauf.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(Lauf.time_unit);
        Zeiten[Name].push_back(Sekunden * 1e9);
    }
}

int DruckeZusammenfassung(const TSammler& Sammler, std::ostream& Aus) {
    Aus << "\n==== Fribo benchmarks: medians of the repetitions, wall time; every ratio is "
           "against a baseline of the same run ====\n";
    TTabelle Tabelle(Sammler, Aus);

    Tabelle.Kopf("Ranking file: save (lock, read, merge, atomic rewrite with fsync). Baseline: "
                 "the same lock, read and atomic rewrite of the same bytes, without parsing");
    for (const int n : RANGLISTEN_GROESSEN) {
        const std::string Groesse = std::to_string(n);
        // These names must match the ones given at registration, letter for letter, or the row
        // finds no measurement.
        const std::string Basis = "Rangliste/Basis/" + Groesse;
        Tabelle.Verhaeltnis("save, new result at the top, " + Groesse + " results",
                            "Rangliste/Speichern_oben/" + Groesse, Basis, 1.5);
        Tabelle.Verhaeltnis("save, new result in the middle, " + Groesse + " results",
                            "Rangliste/Speichern_Mitte/" + Groesse, Basis, 0);
        // The limit of 4.0 applies to the largest file; for the others 0 means no target.
        Tabelle.Verhaeltnis("save, new result at the bottom, " + Groesse + " results",
                            "Rangliste/Speichern_unten/" + Groesse, Basis,
                            n == 1'000'000 ? 4.0 : 0);
        Tabelle.Verhaeltnis("  baseline without the lock, " + Groesse + " results",
                            "Rangliste/BasisOhneSperre/" + Groesse, Basis, 0);
    }

    Tabelle.Kopf("Ranking text (ZeigeRangliste: the head of the file + FormatiereSieger). "
                 "Baseline: reading the whole file");
    for (const int n : RANGLISTEN_GROESSEN) {
        const std::string Groesse = std::to_string(n);
        Tabelle.Verhaeltnis("ranking text, " + Groesse + " results", "Rangliste/Text/" + Groesse,
                            "Rangliste/Lesen/" + Groesse, 1.2);
    }

    Aus << "\nGrowth with the file size, per stored result (bottom save parses every line):\n";
    char Puffer[256];
    std::snprintf(Puffer, sizeof Puffer, "  %10s %16s %20s %16s %18s\n", "results", "bottom save",
                  "bottom minus base", "baseline", "ranking text");
    Aus << Puffer;
    for (const int n : RANGLISTEN_GROESSEN) {
        const std::string Groesse = std::to_string(n);
        const auto Unten = Tabelle.Messung("Rangliste/Speichern_unten/" + Groesse);
        const auto Basis = Tabelle.Messung("Rangliste/Basis/" + Groesse);
        const auto Text = Tabelle.Messung("Rangliste/Text/" + Groesse);
        // Total time divided by the number of results: 50 ms for 1,000,000 results is 50.0 ns
        // each. In small files fixed costs such as fsync weigh far more per result.
        const auto ProErgebnis = [n](const std::optional<double>& Wert) {
            return Wert ? Zahl(*Wert / n, "%.1f") + " ns" : std::string("-");
        };
        // Subtracting the baseline removes the shared file work and leaves about the cost of
        // parsing and merging. It needs both measurements.
        const std::optional<double> Differenz =
            Unten && Basis ? std::optional<double>(*Unten - *Basis) : std::nullopt;
        // These rows take their values straight from Messung and have no targets, so they leave
        // Verfehlt unchanged.
        std::snprintf(Puffer, sizeof Puffer, "  %10d %16s %20s %16s %18s\n", n,
                      ProErgebnis(Unten).c_str(), ProErgebnis(Differenz).c_str(),
                      ProErgebnis(Basis).c_str(), ProErgebnis(Text).c_str());
        Aus << Puffer;
    }

    Tabelle.Kopf("Exercise engine, scripted window; one Enter in the answer field = "
                 "PruefeErgebnis, which ends by posing the next task with StelleRechnung.\n"
                 "median: of the single Enters (then over the repetitions); mean: of all Enters",
                 "mean");
    // The limits here are in nanoseconds per Enter, not ratios; 2000 is shown as "<= 2.00 us".
    Tabelle.Absolut("StelleRechnung, empty tree (Enter on an empty field)",
                    "Engine/Stellen_leererBaum", 2000);
    Tabelle.Absolut("StelleRechnung, 63 of 64 solved (Enter, empty field)",
                    "Engine/Stellen_63von64", 2000);
    Tabelle.Absolut("PruefeErgebnis, right answer", "Engine/Pruefen_richtig", 2000);
    Tabelle.Absolut("PruefeErgebnis, wrong answer", "Engine/Pruefen_falsch", 2000);
    Tabelle.Absolut("PruefeErgebnis, unreadable answer", "Engine/Pruefen_unlesbar", 2000);

    Aus << "\nTargets missed: " << Tabelle.Verfehlt << '\n';
    return Tabelle.Verfehlt;
}

} // namespace fribo::bench
