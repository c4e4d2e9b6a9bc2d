/*
 * Turns dollar amounts into price labels, working in double and rounding to whole cents.
 */
#include "game/shop/ShopItems.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace Tarnvale::Shop {

namespace {
std::string Dollars(double usd) {
    char text[32];
    std::snprintf(text, sizeof text, "$%.2f", std::round(usd * 100.0) / 100.0);
    return text;
}
} // namespace

std::string PriceText(float usd) { return Dollars(usd); }

std::string CrossedOutPriceText(float usd, float percent) {
    // The negated test also turns away NaN, and 100 would divide by zero below.
    if (!(percent > 0 && percent < 100))
        return {};
    return Dollars(static_cast<double>(usd) * 100.0 / (100.0 - static_cast<double>(percent)));
}

} // namespace Tarnvale::Shop
