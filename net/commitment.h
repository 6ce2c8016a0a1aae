// The commitment to a board: a fresh 128-bit salt per cell from the system's
// secure generator, and per cell SHA-256 over the salt, the cell and what it
// holds. Opening a cell hands over its content and salt; anyone holding the
// 400 digests can check it, and nobody can find another content that fits.
// The coin that decides who fires first is committed to the same way.
#pragma once

#include <optional>
#include <vector>

#include "fleet.h"
#include "wire.h"

// 400 salts from QRandomGenerator::system().
std::vector<Salt> FreshSalts();

// SHA-256 of salt (16 bytes) ‖ cell index (2 bytes, big-endian) ‖ content (1 byte).
Digest CellDigest(CellIndex cell, std::uint8_t content, const Salt& salt);

// What a cell of a board held when it was placed: a deck (intact or hit) or water.
std::uint8_t ContentAt(const Board& board, CellIndex cell);

// The digests of every cell of `board`, cell by cell.
std::vector<Digest> CommitBoard(const Board& board, const std::vector<Salt>& salts);

// Whether the opening fits its cell's digest. The digests, and the salts
// below, are 400, as the decoder gives them.
bool OpensTo(const std::vector<Digest>& digests, const Opening& opening);

// A side's half of the coin, from QRandomGenerator::system().
Coin FreshCoin();

// SHA-256 of the side (1 byte: 1 the host, 2 the joiner) ‖ its half of the coin (32 bytes).
Digest CoinDigest(Role side, const Coin& coin);

// Which player the host is once both halves are open: 1 when the lowest bit
// of the two first bytes, XORed, is 0, else 2.
int HostPlayerOf(const Coin& hosts, const Coin& joiners);

// The board the digests were made of, as a grid of CellDeck and CellWater;
// nothing when some salt opens its cell to neither.
std::optional<CellGrid> OpenBoard(const std::vector<Digest>& digests, const std::vector<Salt>& salts);
