/*
 * Supplies the filter rows that split a signal into bands at three points, either from constant
 * tables or by computing them. forRate asks findStoredSet first and copies the table it finds;
 * otherwise it calls design, which fills a local set row by row through index. Nothing here
 * changes shared state, so the same arguments give the same set on every call, and the tables and
 * the computed sets must keep one layout.
 */
#include "processor/chain/CrossoverCoefficients.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace CrossoverCoefficients
{
namespace SR_44100
{
// The position of a value is its meaning: index (highPass1, 2, 3) is 3 x 15 + 2 x 5 + 3 = 58, the
// a1 of the last row, here -0.546882331. Inserting or moving a row shifts every group after it.
const std::array<float, 60> coefficients {
    // second-order low-pass at 160, 800 and 4000 Hz
    0.000127849678f, 0.000255699357f, 0.000127849678f, -1.96776414f, 0.968275547f,
    0.00300288596f, 0.00600577192f, 0.00300288596f, -1.83911681f, 0.85112834f,
    0.0572003722f, 0.114400744f, 0.0572003722f, -1.21887934f, 0.447680831f,
    // first-order low-pass at 160, 800 and 4000 Hz
    0.0112700993f, 0.0112700993f, 0.0f, -0.977459788f, 0.0f,
    0.0539728552f, 0.0539728552f, 0.0f, -0.89205426f, 0.0f,
    0.226558834f, 0.226558834f, 0.0f, -0.546882331f, 0.0f,
    // second-order high-pass at 160, 800 and 4000 Hz
    0.984009922f, -1.96801984f, 0.984009922f, -1.96776414f, 0.968275547f,
    0.922561288f, -1.84512258f, 0.922561288f, -1.83911681f, 0.85112834f,
    0.666640043f, -1.33328009f, 0.666640043f, -1.21887934f, 0.447680831f,
    // first-order high-pass at 160, 800 and 4000 Hz
    0.988729894f, -0.988729894f, 0.0f, -0.977459788f, 0.0f,
    0.94602716f, -0.94602716f, 0.0f, -0.89205426f, 0.0f,
    0.773441136f, -0.773441136f, 0.0f, -0.546882331f, 0.0f,
};
} // namespace SR_44100

namespace SR_48000
{
// The rows can be checked by hand with the formulas of design. For the first-order low-pass at
// 4000 Hz, t = tan (pi x 4000 / 48000) = 0.267949, so b0 = t / (t + 1) = 0.211325 and a1 = (t - 1)
// / (t + 1) = -0.577350.
const std::array<float, 60> coefficients {
    // second-order low-pass at 160, 800 and 4000 Hz
    0.000108058084f, 0.000216116168f, 0.000108058084f, -1.97038293f, 0.970815122f,
    0.00255053514f, 0.00510107027f, 0.00255053514f, -1.85214651f, 0.862348616f,
    0.0494899563f, 0.0989799127f, 0.0494899563f, -1.27963245f, 0.47759226f,
    // first-order low-pass at 160, 800 and 4000 Hz
    0.0103638247f, 0.0103638247f, 0.0f, -0.979272366f, 0.0f,
    0.0497979783f, 0.0497979783f, 0.0f, -0.900404036f, 0.0f,
    0.211324871f, 0.211324871f, 0.0f, -0.577350259f, 0.0f,
    // second-order high-pass at 160, 800 and 4000 Hz
    0.985299528f, -1.97059906f, 0.985299528f, -1.97038293f, 0.970815122f,
    0.928623796f, -1.85724759f, 0.928623796f, -1.85214651f, 0.862348616f,
    0.68930614f, -1.37861228f, 0.68930614f, -1.27963245f, 0.47759226f,
    // first-order high-pass at 160, 800 and 4000 Hz
    0.989636183f, -0.989636183f, 0.0f, -0.979272366f, 0.0f,
    0.950202048f, -0.950202048f, 0.0f, -0.900404036f, 0.0f,
    0.788675129f, -0.788675129f, 0.0f, -0.577350259f, 0.0f,
};
} // namespace SR_48000

namespace SR_88200
{
// Doubling the rate from 44100 Hz cuts b0 of the 160 Hz second-order low-pass to about a quarter,
// 0.000128 to 0.0000322, while a1 moves towards -2 and a2 towards 1. Its gain at 0 Hz is 4 x b0 /
// (1 + a1 + a2), a quotient of two tiny numbers, so dropping digits from a1 or a2 changes the
// level noticeably.
const std::array<float, 60> coefficients {
    // second-order low-pass at 160, 800 and 4000 Hz
    3.22189735e-05f, 6.4437947e-05f, 3.22189735e-05f, -1.983881f, 0.984009922f,
    0.000780326256f, 0.00156065251f, 0.000780326256f, -1.91944456f, 0.922565877f,
    0.0168191493f, 0.0336382985f, 0.0168191493f, -1.60109234f, 0.668368995f,
    // first-order low-pass at 160, 800 and 4000 Hz
    0.00566680031f, 0.00566680031f, 0.0f, -0.988666415f, 0.0f,
    0.0277129859f, 0.0277129859f, 0.0f, -0.944573998f, 0.0f,
    0.125451997f, 0.125451997f, 0.0f, -0.749096036f, 0.0f,
    // second-order high-pass at 160, 800 and 4000 Hz
    0.991972744f, -1.98394549f, 0.991972744f, -1.983881f, 0.984009922f,
    0.960502625f, -1.92100525f, 0.960502625f, -1.91944456f, 0.922565877f,
    0.817365348f, -1.6347307f, 0.817365348f, -1.60109234f, 0.668368995f,
    // first-order high-pass at 160, 800 and 4000 Hz
    0.994333208f, -0.994333208f, 0.0f, -0.988666415f, 0.0f,
    0.972286999f, -0.972286999f, 0.0f, -0.944573998f, 0.0f,
    0.874548018f, -0.874548018f, 0.0f, -0.749096036f, 0.0f,
};
} // namespace SR_88200

namespace SR_96000
{
const std::array<float, 60> coefficients {
    // second-order low-pass at 160, 800 and 4000 Hz
    2.72138077e-05f, 5.44276154e-05f, 2.72138077e-05f, -1.98519063f, 0.985299528f,
    0.000660779071f, 0.00132155814f, 0.000660779071f, -1.92598403f, 0.928627074f,
    0.0144014405f, 0.028802881f, 0.0144014405f, -1.63299322f, 0.690598905f,
    // first-order low-pass at 160, 800 and 4000 Hz
    0.00520876236f, 0.00520876236f, 0.0f, -0.989582479f, 0.0f,
    0.025517717f, 0.025517717f, 0.0f, -0.948964596f, 0.0f,
    0.11633651f, 0.11633651f, 0.0f, -0.767327011f, 0.0f,
    // second-order high-pass at 160, 800 and 4000 Hz
    0.992622554f, -1.98524511f, 0.992622554f, -1.98519063f, 0.985299528f,
    0.96365279f, -1.92730558f, 0.96365279f, -1.92598403f, 0.928627074f,
    0.830898046f, -1.66179609f, 0.830898046f, -1.63299322f, 0.690598905f,
    // first-order high-pass at 160, 800 and 4000 Hz
    0.99479121f, -0.99479121f, 0.0f, -0.989582479f, 0.0f,
    0.974482298f, -0.974482298f, 0.0f, -0.948964596f, 0.0f,
    0.883663476f, -0.883663476f, 0.0f, -0.767327011f, 0.0f,
};
} // namespace SR_96000

namespace SR_176400
{
// Low-pass and high-pass rows of the same order and point share a1 and a2. The first-order pair
// also adds up to the unchanged input: at 4000 Hz the b0 values 0.0666058 and 0.9333942 sum to 1,
// and the b1 values sum to a1. Change both rows of a pair together.
const std::array<float, 60> coefficients {
    // second-order low-pass at 160, 800 and 4000 Hz
    8.08713685e-06f, 1.61742737e-05f, 8.08713685e-06f, -1.99194038f, 0.991972744f,
    0.000198971407f, 0.000397942815f, 0.000198971407f, -1.95970702f, 0.960502923f,
    0.00460399827f, 0.00920799654f, 0.00460399827f, -1.79909647f, 0.817512393f,
    // first-order low-pass at 160, 800 and 4000 Hz
    0.00284142816f, 0.00284142816f, 0.0f, -0.994317114f, 0.0f,
    0.0140483808f, 0.0140483808f, 0.0f, -0.971903265f, 0.0f,
    0.0666057765f, 0.0666057765f, 0.0f, -0.866788447f, 0.0f,
    // second-order high-pass at 160, 800 and 4000 Hz
    0.995978296f, -1.99195659f, 0.995978296f, -1.99194038f, 0.991972744f,
    0.980052471f, -1.96010494f, 0.980052471f, -1.95970702f, 0.960502923f,
    0.904152215f, -1.80830443f, 0.904152215f, -1.79909647f, 0.817512393f,
    // first-order high-pass at 160, 800 and 4000 Hz
    0.997158587f, -0.997158587f, 0.0f, -0.994317114f, 0.0f,
    0.985951602f, -0.985951602f, 0.0f, -0.971903265f, 0.0f,
    0.933394194f, -0.933394194f, 0.0f, -0.866788447f, 0.0f,
};
} // namespace SR_176400

namespace SR_192000
{
const std::array<float, 60> coefficients {
    // second-order low-pass at 160, 800 and 4000 Hz
    6.828594e-06f, 1.3657188e-05f, 6.828594e-06f, -1.9925952f, 0.992622554f,
    0.000168223705f, 0.000336447411f, 0.000168223705f, -1.96298003f, 0.963652968f,
    0.00391612668f, 0.00783225335f, 0.00391612668f, -1.81534111f, 0.831005573f,
    // first-order low-pass at 160, 800 and 4000 Hz
    0.00261116377f, 0.00261116377f, 0.0f, -0.994777679f, 0.0f,
    0.0129215643f, 0.0129215643f, 0.0f, -0.974156857f, 0.0f,
    0.0615117699f, 0.0615117699f, 0.0f, -0.87697649f, 0.0f,
    // second-order high-pass at 160, 800 and 4000 Hz
    0.996304452f, -1.9926089f, 0.996304452f, -1.9925952f, 0.992622554f,
    0.98165828f, -1.96331656f, 0.98165828f, -1.96298003f, 0.963652968f,
    0.911586642f, -1.82317328f, 0.911586642f, -1.81534111f, 0.831005573f,
    // first-order high-pass at 160, 800 and 4000 Hz
    0.99738884f, -0.99738884f, 0.0f, -0.994777679f, 0.0f,
    0.987078428f, -0.987078428f, 0.0f, -0.974156857f, 0.0f,
    0.938488245f, -0.938488245f, 0.0f, -0.87697649f, 0.0f,
};
} // namespace SR_192000

// The pointer refers to a constant with static lifetime, so the caller neither frees it nor has to
// copy it.
const Set* findStoredSet (double sampleRate) noexcept
{
    struct Stored
    {
        double rate;
        const Set* set;
    };

    static const Stored stored[] { { 44100.0, &SR_44100::coefficients }, { 48000.0, &SR_48000::coefficients },
                                   { 88200.0, &SR_88200::coefficients }, { 96000.0, &SR_96000::coefficients },
                                   { 176400.0, &SR_176400::coefficients }, { 192000.0, &SR_192000::coefficients } };

    // The comparison is strict: 44100.5 takes the 44100 set, 44101 matches nothing. The table's
    // rates lie at least 3900 Hz apart, so no rate can match two entries, and a NaN rate matches
    // none.
    for (const auto& entry : stored)
        if (std::abs (sampleRate - entry.rate) < 1.0)
            return entry.set;

    return nullptr;
}

Set design (double sampleRate, const std::array<float, 3>& frequencies) noexcept
{
    // This is 1 / 0.7071, slightly more than the square root of 2, so designing a standard rate
    // would not reproduce its stored set to the last digit.
    constexpr double inverseQ = 1.4142271;   // Q = 0.7071
    Set set {};

    // The arithmetic stays in double precision and is narrowed to float only here. Callers pass
    // values already divided by a0, in the order b0, b1, b2, a1, a2.
    const auto write = [&set] (int group, int point, double b0, double b1, double b2, double a1, double a2)
    {
        const double row[] { b0, b1, b2, a1, a2 };
        for (int k = 0; k < rowLength; ++k)
            set[(size_t) index (group, point, k)] = (float) row[k];
    };

    for (int p = 0; p < numPoints; ++p)
    {
        const auto f = (double) frequencies[(size_t) p];
        // omega is pi times the limited frequency. The upper limit keeps the tangent's argument at
        // or below 0.45 pi, short of its pole at pi / 2. At 32000 Hz a split of 20000 Hz is
        // designed as 14400 Hz, and two splits above that limit get identical rows.
        const auto omega = f < 20.0 ? 20.0 * std::numbers::pi : std::numbers::pi * std::min (f, 0.45 * sampleRate);
        const auto t = std::tan (omega / sampleRate);
        const auto k = 1.0 / t;

        // At 32000 Hz and 4000 Hz, t = tan (pi / 8) = 0.41421 and k = 2.41421, so c = 1 / (1 +
        // 3.41424 + 5.82843) = 0.09763. The b values sum to 4c, and so does 1 + a1 + a2, which
        // makes the gain at 0 Hz exactly 1 before rounding.
        auto c = 1.0 / (1.0 + inverseQ * k + k * k);
        write (lowPass2, p, c, 2.0 * c, c, 2.0 * c * (1.0 - k * k), c * (1.0 - inverseQ * k + k * k));

        // c is reused, so the low-pass row has to be written before this line. With t in place of
        // k the denominator is the low-pass one divided by k squared, which gives the same a1 and
        // a2 and a gain of 1 at half the sample rate.
        c = 1.0 / (1.0 + inverseQ * t + t * t);
        write (highPass2, p, c, -2.0 * c, c, 2.0 * c * (t * t - 1.0), c * (1.0 - inverseQ * t + t * t));

        // Dividing by t + 1 brings a0 to 1. The zeros for b2 and a2 let a first-order section use
        // the same five-value row as a second-order one.
        const auto a0 = t + 1.0;
        write (lowPass1, p, t / a0, t / a0, 0.0, (t - 1.0) / a0, 0.0);
        write (highPass1, p, 1.0 / a0, -1.0 / a0, 0.0, (t - 1.0) / a0, 0.0);
    }

    return set;
}

// The frequencies count only when no stored set matches: at 48000 Hz the result is split at 160,
// 800 and 4000 Hz whatever is passed in. The set is returned by value, so a caller may alter its
// copy without touching the tables.
Set forRate (double sampleRate, const std::array<float, 3>& frequencies) noexcept
{
    if (const auto* stored = findStoredSet (sampleRate))
        return *stored;

    return design (sampleRate, frequencies);
}
} // namespace CrossoverCoefficients
