#include "commitment.h"

#include <QCryptographicHash>

#include <cassert>
#include <cstring>

#include "secure_random.h"

namespace {

Digest Sha256Of(QByteArrayView input)
{
    const QByteArray hash = QCryptographicHash::hash(input, QCryptographicHash::Sha256);
    Digest digest;
    std::memcpy(digest.data(), hash.constData(), DigestSize);
    return digest;
}

} // namespace

std::vector<Salt> FreshSalts()
{
    std::vector<Salt> salts(CellCount);
    for (Salt& salt : salts)
        salt = SecureRandomBytes<SaltSize>();
    return salts;
}

Coin FreshCoin()
{
    return SecureRandomBytes<CoinSize>();
}

Digest CoinDigest(Role side, const Coin& coin)
{
    char input[1 + CoinSize];
    input[0] = char(side);
    std::memcpy(input + 1, coin.data(), CoinSize);
    return Sha256Of(QByteArrayView(input, sizeof input));
}

int HostPlayerOf(const Coin& hosts, const Coin& joiners)
{
    return ((hosts[0] ^ joiners[0]) & 1) == 0 ? 1 : 2;
}

Digest CellDigest(CellIndex cell, std::uint8_t content, const Salt& salt)
{
    char input[SaltSize + 3];
    std::memcpy(input, salt.data(), SaltSize);
    input[SaltSize] = char(cell >> 8);
    input[SaltSize + 1] = char(cell & 0xff);
    input[SaltSize + 2] = char(content);
    return Sha256Of(QByteArrayView(input, sizeof input));
}

std::uint8_t ContentAt(const Board& board, CellIndex cell)
{
    const Cell c = CellOf(cell);
    const std::uint8_t held = board.grid[c.x][c.y];
    return held == CellDeck || held == CellHit ? ContentDeck : ContentWater;
}

std::vector<Digest> CommitBoard(const Board& board, const std::vector<Salt>& salts)
{
    std::vector<Digest> digests(CellCount);
    for (int i = 0; i < CellCount; ++i) {
        const auto cell = CellIndex(i);
        digests[i] = CellDigest(cell, ContentAt(board, cell), salts[i]);
    }
    return digests;
}

bool OpensTo(const std::vector<Digest>& digests, const Opening& opening)
{
    assert(digests.size() == std::size_t(CellCount) && opening.cell < CellCount);
    return CellDigest(opening.cell, opening.content, opening.salt) == digests[opening.cell];
}

std::optional<CellGrid> OpenBoard(const std::vector<Digest>& digests, const std::vector<Salt>& salts)
{
    assert(digests.size() == std::size_t(CellCount) && salts.size() == std::size_t(CellCount));
    CellGrid grid{};
    for (int i = 0; i < CellCount; ++i) {
        const auto cell = CellIndex(i);
        const Cell c = CellOf(cell);
        if (CellDigest(cell, ContentDeck, salts[i]) == digests[i])
            grid[c.x][c.y] = CellDeck;
        else if (CellDigest(cell, ContentWater, salts[i]) != digests[i])
            return std::nullopt;
    }
    return grid;
}
