/*
 * Turns the sessions' records into a text report with a Markdown table. One pass over the
 * operations gathers times and refusals by kind, and the output is then written from these maps,
 * whose sorted keys fix the order of the lines. The caller gives the elapsed seconds, which the
 * overall rate is divided by.
 */
#include "LoadReport.h"

#include <QMap>

#include <algorithm>
#include <cmath>

namespace {

double Percentile(std::vector<double>& values, double p) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const auto rank = std::size_t(std::ceil(p * double(values.size()))) - 1;
    return values[std::min(rank, values.size() - 1)];
}

}  // namespace

QString LoadReport(const std::vector<LoadRecord>& records, double seconds) {
    struct Figures {
        std::vector<double> times;
        int refused = 0;
    };
    QMap<QString, Figures> kinds;
    QMap<QString, int> refusals;
    std::size_t total = 0;
    for (const LoadRecord& record : records) {
        for (const LoadOperation& operation : record.Operations) {
            Figures& figures = kinds[operation.Kind];
            // Refused operations are timed as well, so the percentiles cover both outcomes.
            figures.times.push_back(operation.Milliseconds);
            ++total;
            if (!operation.Ok) {
                ++figures.refused;
                // Messages that agree in their first 120 characters are counted as one refusal.
                ++refusals[operation.Kind + QStringLiteral(": ") + operation.Message.left(120)];
            }
        }
    }
    QString out = QStringLiteral("%1 sessions, %2 operations in %3 s: %4 per second\n\n")
                      .arg(records.size())
                      .arg(total)
                      .arg(seconds, 0, 'f', 1)
                      .arg(double(total) / seconds, 0, 'f', 1);
    out += QStringLiteral("| operation | count | held | refused | p50 ms | p99 ms |\n|---|---|---|---|---|---|\n");
    for (auto kind = kinds.begin(); kind != kinds.end(); ++kind) {
        const int count = int(kind->times.size());
        out += QStringLiteral("| %1 | %2 | %3 | %4 | %5 | %6 |\n")
                   .arg(kind.key())
                   .arg(count)
                   .arg(count - kind->refused)
                   .arg(kind->refused)
                   .arg(Percentile(kind->times, 0.50), 0, 'f', 1)
                   .arg(Percentile(kind->times, 0.99), 0, 'f', 1);
    }
    if (!refusals.isEmpty()) {
        out += QStringLiteral("\nRefusals, as told:\n");
        for (auto refusal = refusals.begin(); refusal != refusals.end(); ++refusal)
            out += QStringLiteral("  %1 × %2\n").arg(refusal.value()).arg(refusal.key());
    }
    return out;
}
