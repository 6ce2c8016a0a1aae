#include "service_text.h"

#include <string>

#include <pwd.h>
#include <unistd.h>

#include "discovery.h"

namespace {

int Utf8Bytes(char32_t c)
{
    return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
}

bool Unshowable(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Other_PrivateUse:
    case QChar::Other_NotAssigned:
        return true;
    default:
        return false;
    }
}

bool CombiningMark(char32_t c)
{
    const auto category = QChar::category(c);
    return category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining ||
           category == QChar::Mark_Enclosing;
}

QString WithoutControls(const QString& text)
{
    std::u32string kept;
    for (const char32_t c : text.toStdU32String())
        if (!Unshowable(c))
            kept += c;
    return QString::fromStdU32String(kept).simplified();
}

} // namespace

QString CutToUtf8Bytes(const QString& text, int bytes)
{
    int used = 0;
    std::u32string kept;
    for (const char32_t c : text.toStdU32String()) {
        used += Utf8Bytes(c);
        if (used > bytes)
            break;
        kept += c;
    }
    return QString::fromStdU32String(kept);
}

QString AnnouncedGameName(const QString& user, const QString& machine)
{
    const QString host = WithoutControls(machine);
    const QString who = WithoutControls(user);
    const QString joiner = QStringLiteral(" на ");
    if (host.isEmpty())
        return CutToUtf8Bytes(who.isEmpty() ? QStringLiteral("Залпоград") : who, MostServiceNameBytes);
    if (who.isEmpty())
        return CutToUtf8Bytes(host, MostServiceNameBytes);
    const int room = MostServiceNameBytes - int(joiner.toUtf8().size() + host.toUtf8().size());
    if (room < 8)
        return CutToUtf8Bytes(who + joiner + host, MostServiceNameBytes);
    return CutToUtf8Bytes(who, room).trimmed() + joiner + host;
}

QString UserNameForGames()
{
    if (const passwd* entry = getpwuid(getuid())) {
        // The full name is the first field of the comment, before any comma.
        const QString full = QString::fromUtf8(entry->pw_gecos ? entry->pw_gecos : "").section(QLatin1Char(','), 0, 0);
        if (!WithoutControls(full).isEmpty())
            return full;
        return QString::fromUtf8(entry->pw_name);
    }
    return qEnvironmentVariable("USER");
}

QString CleanNetworkText(const QByteArray& raw, int mostChars)
{
    std::u32string kept;
    int marks = 0;
    bool space = false;
    for (const char32_t c : QString::fromUtf8(raw).toStdU32String()) {
        if (QChar::isSpace(c)) {
            space = !kept.empty();
            marks = 0;
            continue;
        }
        if (Unshowable(c))
            continue;
        // A mark or two is a language's accent; a pile of them draws over the lines around.
        marks = CombiningMark(c) ? marks + 1 : 0;
        if (marks > 2 || (marks > 0 && kept.empty()))
            continue;
        if (space)
            kept += U' ';
        space = false;
        kept += c;
    }
    if (mostChars > 0 && kept.size() > std::size_t(mostChars)) {
        kept.resize(std::size_t(mostChars) - 1);
        kept += U'\u2026';
    }
    return QString::fromStdU32String(kept);
}

quint64 ProtocolInTxt(const QList<QByteArray>& entries)
{
    const QByteArray key = QByteArray(TxtProtocolKey) + '=';
    for (const QByteArray& entry : entries) {
        if (!entry.toLower().startsWith(key))
            continue;
        const QByteArray value = entry.mid(key.size());
        if (value.isEmpty() || value.size() > 9)
            return 0;
        for (const char c : value)
            if (c < '0' || c > '9')
                return 0;
        return value.toULongLong();
    }
    return 0;
}
