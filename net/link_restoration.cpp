#include "link_restoration.h"

#include <QPointer>

#include "handshake.h"
#include "match_host.h"
#include "match_joiner.h"
#include "resumable_link.h"

void RestoreThroughHost(ResumableLink& link, MatchHost& host)
{
    host.TakeBackWhen([match = QPointer<ResumableLink>(&link)](const ResumeToken& token) -> std::optional<quint64> {
        if (!match || !SameToken(token, match->Token()))
            return std::nullopt;
        return match->Received();
    });
    QObject::connect(&host, &MatchHost::OpponentReturned, &link,
                     [&link](TcpLink* back, quint64 theirReceived) { link.Resume(back, theirReceived); });
}

void RestoreThroughJoiner(ResumableLink& link, MatchJoiner& joiner)
{
    QObject::connect(&link, &ResumableLink::Lost, &joiner, [&link, &joiner] {
        joiner.KeepRejoining(link.Token(), [match = QPointer<ResumableLink>(&link)] {
            return match ? match->Received() : 0;
        });
    });
    QObject::connect(&joiner, &MatchJoiner::Rejoined, &link,
                     [&link](TcpLink* back, quint64 theirReceived) { link.Resume(back, theirReceived); });
}
