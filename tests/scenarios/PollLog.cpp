/*
 * Reads the window's log lines back into polls and converts hex lines both ways. ReadPollLog skips
 * the three start-up lines. Each poll then needs the sending line and an eight-byte hex line,
 * optionally followed by a count line and the hex line of drained bytes. AllDrained joins every
 * poll's drained bytes in order.
 */
#include "PollLog.h"

#include <QRegularExpression>

namespace {

const QString Sending = QString::fromUtf16(u"Odesílám CMD4");
// The captured count has no leading zeros, so it can be compared as text with QString::number of
// the drained size.
const QRegularExpression CountLine(QString::fromUtf16(u"^Pøijata odpovìï (0|[1-9][0-9]*) byte$"));

}  // namespace

std::optional<Bytes> ParseHexLine(const QString& line)
{
    // An empty line matches and gives no bytes.
    static const QRegularExpression shape(QStringLiteral("^( [0-9A-F]{2})*$"));
    if (!shape.match(line).hasMatch())
        return std::nullopt;
    Bytes bytes;
    // Each group is three characters with the digits at offsets 1 and 2, so " 0F 04" gives 0x0F,
    // 0x04.
    for (qsizetype i = 0; i < line.size(); i += 3)
        bytes.push_back(static_cast<std::uint8_t>(line.mid(i + 1, 2).toUInt(nullptr, 16)));
    return bytes;
}

QString HexLine(const Bytes& bytes)
{
    QString line;
    for (const std::uint8_t b : bytes)
        line += QStringLiteral(" %1").arg(b, 2, 16, QLatin1Char('0')).toUpper();
    return line;
}

PollLog ReadPollLog(const QStringList& lines)
{
    PollLog log;
    log.StartUp = lines.mid(0, 3);
    qsizetype i = 3;
    auto fail = [&](const QString& what) {
        log.Error = QStringLiteral("log line %1 (\"%2\"): %3").arg(i + 1).arg(lines.value(i).left(80), what);
        return log;
    };
    while (i < lines.size()) {
        if (lines[i] != Sending)
            return fail(QStringLiteral("expected the request line"));
        ++i;
        const auto request = ParseHexLine(lines.value(i));
        // Past the end, value gives an empty string, which parses as zero bytes; the index check
        // is what makes a log that ends here fail.
        if (i >= lines.size() || !request || request->size() != 8)
            return fail(QStringLiteral("expected the request's eight bytes in hex"));
        ++i;
        PollLines poll{*request, std::nullopt};
        // A log ending right after the request is a poll whose drain has not yet run.
        if (i < lines.size()) {
            const auto count = CountLine.match(lines[i]);
            if (!count.hasMatch())
                return fail(QStringLiteral("expected the count line"));
            ++i;
            const auto drained = ParseHexLine(lines.value(i));
            if (i >= lines.size() || !drained)
                return fail(QStringLiteral("expected the drained bytes in hex"));
            if (QString::number(drained->size()) != count.captured(1))
                return fail(QStringLiteral("the count line says %1 bytes").arg(count.captured(1)));
            ++i;
            poll.Drained = *drained;
        }
        log.Polls.push_back(poll);
    }
    return log;
}

Bytes AllDrained(const PollLog& log)
{
    Bytes all;
    for (const PollLines& p : log.Polls)
        if (p.Drained)
            all.insert(all.end(), p.Drained->begin(), p.Drained->end());
    return all;
}
