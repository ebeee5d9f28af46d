#pragma once
#include <QString>
#include <cstdint>

namespace velmora::documents {

// Turkish number words as the SGK forms print them: the words of a group run together
// ("İkiYüzOtuzBeş"), scale words are glued on ("BinİkiYüz"), and "BirBin" is said "Bin".

// The words of a whole number given as decimal digits (up to 24; a leading '-' or '+' is
// ignored, as is anything that is not a digit). Zero gives the empty text. More than 24
// digits do not fit the eight three-digit groups: the result is then the empty text.
QString numberWords(const QString& digits);

// The magnitude of a value rounded to a whole number (half away from zero), in words; zero
// gives the empty text, the sign is ignored.
QString SayiyiYaziyaCevir(double value);
QString SayiyiYaziyaCevir(std::int64_t value);

// An amount in words with its units: "OnİkiTL ElliKr". A decimals count above 0 rounds the
// amount to that many decimals before it is split into whole and fraction; a count of 0 cuts
// the fraction off. A zero whole part reads "Sıfır" unless a fraction is printed, a negative
// amount starts with "Eksi".
QString TutariYaziyaCevir(double amount, int decimals, const QString& wholeUnit, const QString& fractionUnit);

} // namespace velmora::documents
