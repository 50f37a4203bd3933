// The log pane read back as the steps write it: the three start-up lines,
// then for each poll the request line, the request's hex line, the count line
// and the hex line of what was drained.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

struct PollLines {
    Bytes Request;
    std::optional<Bytes> Drained;  // none while the drain has not run yet
};

struct PollLog {
    QStringList StartUp;
    std::vector<PollLines> Polls;
    QString Error;  // empty when every line stands as it must
};

// " 0F 04 ..." to bytes: a space and two upper-case hex digits per byte.
std::optional<Bytes> ParseHexLine(const QString& line);
QString HexLine(const Bytes& bytes);

// Splits the log; anything out of shape is named in Error.
PollLog ReadPollLog(const QStringList& lines);

// Every drained byte, poll after poll.
Bytes AllDrained(const PollLog& log);
