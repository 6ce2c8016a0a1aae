// The two ends of bringing a broken match connection back: the host takes the
// returning joiner by the match's token; the joiner calls again, with
// backoff, until it is taken. Each ties a match's ResumableLink to the host
// or the joiner that made its first connection.
#pragma once

class MatchHost;
class MatchJoiner;
class ResumableLink;

// Both must outlive the link's match, or the link go first.
void RestoreThroughHost(ResumableLink& link, MatchHost& host);
void RestoreThroughJoiner(ResumableLink& link, MatchJoiner& joiner);
