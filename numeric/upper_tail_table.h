// The polynomials of NormalUpperTail, written by tools/make_upper_tail_table.py
// with mpmath: the script says how they were fitted, normal_distribution.cpp how they serve.
#pragma once

#include "arithmetic/extended.h"

namespace normq::upper_tail {

// This sets the size of the coefficient array c in every Piece. Two pieces of kOfX use all 15
// slots. Every other piece has a lower degree, and the slots it leaves unlisted start as zero by
// aggregate initialization. kExponentialFrom equals the `from` of the fourth kOfX piece, the first
// one whose comment names G.
inline constexpr int kMaxDegree = 15;
// From here on the pieces of kOfX hold G, not Q.
inline constexpr Extended kExponentialFrom = 2.5_x;

// The sum over k of c_k t^k, its constant term split as head + tail.
struct Piece {
    // Pieces are listed in increasing `from`, and each one's comment gives the next piece's `from`
    // as its own end. kOfX steps by half a unit from 1.0 to 4.5. kOfU goes 5, 7, 10, 20, and its
    // last piece has no end.
    Extended from;  // the x from which it serves
    // This is the point the polynomial is expanded about. In kOfX, t is x - centre. In kOfU, t is
    // 1/x^2 - centre, so there the centre lies on the scale of 1/x^2 rather than x.
    Extended centre;
    // This is the highest power of t. Only c[0] to c[degree - 1] take part in a piece. Across
    // these tables the degree ranges from 8 up to kMaxDegree.
    int degree;
    // The constant term c_0 is kept as an unevaluated sum head + tail, which carries more
    // precision than one extended value can.
    struct {
        // In every piece the tail's binary exponent lies 65 to 68 below the head's. The tail's
        // bits therefore start below the last bit of the head's 64-bit significand, extending it
        // rather than overlapping it.
        Extended head, tail;
    } constant;
    // c[k - 1] holds c_k, so c[0] is the coefficient of t itself. The constant term lives in
    // `constant`, not in this array.
    Extended c[kMaxDegree];  // c_1 to c_degree
};

// Q(x) for 1 <= x < 2.5 and G(x) for 2.5 <= x < 5, a piece per half unit, t = x - centre.
inline constexpr Piece kOfX[] = {
    // Q(x) from 1.0 to 1.5
    {1.0_x,
     0xa000000000000000p-63_x,
     14,
     {0xd85ee895d4e14a28p-67_x, -0xbd67e15f0b611171p-132_x},
     {-0xbb085ca18f863d3bp-66_x, 0xe9ca73c9f367cc98p-67_x, -0x8c4645792ba4b0f5p-69_x,
      -0xe00caef6de9960edp-70_x, 0xc430812a89843e71p-71_x, 0x96fd6ac7c71ab04fp-74_x,
      -0xd5cf41e4a4171c52p-74_x, 0x89d7923bc8a15551p-77_x, 0x9326d0ced94d1279p-77_x,
      -0xf52c29728565084cp-80_x, -0x88ea0ee3cf01b583p-81_x, 0xcd9d5f97d228548ep-83_x,
      0x96ed54c4ddcc8356p-86_x, -0xf05b2d95fe53d821p-87_x}},
    // Q(x) from 1.5 to 2.0
    {1.5_x,
     0xe000000000000000p-63_x,
     15,
     {0xa415120a2ab6e545p-68_x, 0xecb13ddfaf6a19dbp-134_x},
     {-0xb0b229b5f8b15e29p-67_x, 0x9a9be47f399b325fp-67_x, -0xf2f4f95a35f3e18dp-69_x,
      0xce2530a9a22af161p-75_x, 0x8d43c558d0d36b97p-71_x, -0xabae2c2079de804cp-73_x,
      -0xc2ca66c8456bca5dp-76_x, 0xbdc3da06ff3acca0p-76_x, -0x8fafadd86021e283p-79_x,
      -0xdb99120feb798795p-80_x, 0xe9cb0f03a1cfd5bbp-82_x, 0x81d0e972553a5dffp-84_x,
      -0xa6d14e6e780a7d79p-85_x, 0xdaa406141bdd91bbp-91_x, 0x9c859ac89f6078e5p-89_x}},
    // Q(x) from 2.0 to 2.5
    {2.0_x,
     0x9000000000000000p-62_x,
     15,
     {0xc8492790e9b09271p-70_x, -0xf745dfa1f5a3f5e4p-135_x},
     {-0x82016fe9ee0d0d8cp-68_x, 0x92419de72bceaf36p-68_x, -0xb00c9ce21d070248p-69_x,
      0xc91a391ddc3c8185p-71_x, 0xf222ad3d4b5b27ccp-75_x, -0x81f46fc524166342p-73_x,
      0x8a4256825cdeeb92p-75_x, 0x8679f371428f7b1dp-78_x, -0x8d276ad1051e615ep-78_x,
      0x9e730de02774f19cp-81_x, 0xefed28105cf515acp-83_x, -0xb9fd7bc8c87bac3fp-84_x,
      -0xd2e74df97e9ca98dp-91_x, 0xc686e0a10194d5edp-88_x, -0xde111ccdc8f83192p-91_x}},
    // G(x) from 2.5 to 3.0
    {2.5_x,
     0xb000000000000000p-62_x,
     13,
     {0x85dcb466f6c9f809p-66_x, -0xea5c70b499a19d0ep-132_x},
     {-0xa1958c8872e67ae4p-68_x, 0xb62f1e493e5c1c03p-70_x, -0xc1c629208026268fp-72_x,
      0xc3db880b990d7b9fp-74_x, -0xbd30beb4e30b68d5p-76_x, 0xaf700d287ecb91b3p-78_x,
      -0x9cbf56144dcfce23p-80_x, 0x8759045b454cdd88p-82_x, -0xe27962071962ea6cp-85_x,
      0xb7fc8fe3cd812547p-87_x, -0x916c0545d8e7600ap-89_x, 0xe1ba473f61dbecc3p-92_x,
      -0xa9b7569ef3071aefp-94_x}},
    // G(x) from 3.0 to 3.5
    {3.0_x,
     0xd000000000000000p-62_x,
     13,
     {0xe8598e0412a1dc0bp-67_x, -0xef83905069941d79p-133_x},
     {-0xf79663b528f019fcp-69_x, 0xf97ae8070af6373dp-71_x, -0xef62d0fd002aef4bp-73_x,
      0xdbea78e5eb508b55p-75_x, -0xc240fc07032af640p-77_x, 0xa58f2055d952e304p-79_x,
      -0x888abade171f6ca9p-81_x, 0xda79a27402986dcbp-84_x, -0xa9e83cfddddd25a1p-86_x,
      0x80adac486416744ap-88_x, -0xbe1de07eca7ad2a1p-91_x, 0x8a1a5af87d1c53b5p-93_x,
      -0xc2f3855f1e001f16p-96_x}},
    // G(x) from 3.5 to 4.0
    {3.5_x,
     0xf000000000000000p-62_x,
     12,
     {0xcce15b6d9d9cfe06p-67_x, 0xb84881f30ca4529cp-132_x},
     {-0xc2ee3e7ddef56422p-69_x, 0xb11006bce4b780f4p-71_x, -0x9a512b9982dd3c56p-73_x,
      0x818fb773e823d3e8p-75_x, -0xd242ca523065c8e8p-78_x, 0xa55783473711c50fp-80_x,
      -0xfc95b3b46d641ee5p-83_x, 0xbbc55cf482477392p-85_x, -0x88160dd95c24233cp-87_x,
      0xc099a102e6abfe7cp-90_x, -0x8603c103b22ea8c4p-92_x, 0xb58c1c2a0cefeb7cp-95_x}},
    // G(x) from 4.0 to 4.5
    {4.0_x,
     0x8800000000000000p-61_x,
     12,
     {0xb70204b883c0d0c6p-67_x, -0x97c7c6fcc29a2ec5p-132_x},
     {-0x9d0049a95b5a6965p-69_x, 0x818db3a49586063ep-71_x, -0xce67c86fda808e8ap-74_x,
      0x9f3489494b904b22p-76_x, -0xee662a0ca0b6422ap-79_x, 0xada1650db0956ecap-81_x,
      -0xf679fa27b7c5d6bfp-84_x, 0xaac2613199b11e23p-86_x, -0xe7448511acad4e34p-89_x,
      0x9944cc1e4ce56d85p-91_x, -0xc80c9d2b5f7bef57p-94_x, 0xfed438b24f6b6f0dp-97_x}},
    // G(x) from 4.5 to 5.0
    {4.5_x,
     0x9800000000000000p-61_x,
     12,
     {0xa53924c84d81a9dfp-67_x, 0xbc34192659833463p-133_x},
     {-0x80e4df0c5a88aaf7p-69_x, 0xc295be9a1ff5ed93p-72_x, -0x8e7f9408fb471165p-74_x,
      0xcaf1f67bac8e2517p-77_x, -0x8ccc3dfd1c619e32p-79_x, 0xbea799fb25745cabp-82_x,
      -0xfc4fce6b2b47b08fp-85_x, 0xa360de19c52f8045p-87_x, -0xcf496d2e61bcbf48p-90_x,
      0x80f61dbb7075f973p-92_x, -0x9e3943cd25a353d4p-95_x, 0xbde4824dbea9e06ep-98_x}},
};

// x G(x) for x >= 5, t = 1/x^2 - centre.
inline constexpr Piece kOfU[] = {
    // x G(x) from 5 to 7
    {5.0_x,
     0xf76e8cda2cb8bcebp-69_x,
     13,
     {0xc693e95d3e8887dap-65_x, -0x8b7a58e85dcdf016p-130_x},
     {-0xadd81f7eb77a5552p-65_x, 0xd05555c6900a0a27p-64_x, -0xbfcf4667bb2cb272p-62_x,
      0xe5c4856ec71f9474p-60_x, -0xa5828df85acafae9p-57_x, 0x890a78cea691fc6ep-54_x,
      -0xfd609a311e76962cp-52_x, 0x802a48dd2bc7042fp-48_x, -0x8bd5852ce478662ap-45_x,
      0xa2a4e4e6645dad8fp-42_x, -0xc8243012da1eb33bp-39_x, 0x86eab0e46209608bp-35_x,
      -0xb7610c3729a579f4p-32_x}},
    // x G(x) from 7 to 10
    {7.0_x,
     0xf91a8a58307bb746p-70_x,
     11,
     {0xc948e7565e65d8f9p-65_x, 0xb94ccec684c8884bp-131_x},
     {-0xbb7dd0435e8aac38p-65_x, 0xf8a9d4db04c47909p-64_x, -0x82e7a28fa7ac58cbp-61_x,
      0xb86257b52258bc91p-59_x, -0x9ff89d71dfb5bb7ap-56_x, 0xa2eb97a49545b94cp-53_x,
      -0xbcba96fe9209870ap-50_x, 0xf33b06a1c23940c0p-47_x, -0xab94b9c288b134d0p-43_x,
      0x84d555ece791370dp-39_x, -0xd9a63a60505f1569p-36_x}},
    // x G(x) from 10 to 20
    {10.0_x,
     0xcccccccccccccccdp-71_x,
     11,
     {0xcb014b12fa5c4126p-65_x, -0xa9147066ee573826p-130_x},
     {-0xc4f02f3f63b14eccp-65_x, 0x8bfb4ff3cc36c26bp-63_x, -0xa2203989e1516f34p-61_x,
      0x80990d4647f87080p-58_x, -0x80656c695a17b24ap-55_x, 0x997ddcf9ee895f1bp-52_x,
      -0xd490042db5dc3da5p-49_x, 0xa68cf012e50d2d88p-45_x, -0x9120e8a5b6a1e2a0p-41_x,
      0x8c8742feb6bd20dcp-37_x, -0x9250e7074f4d1727p-33_x}},
    // x G(x) from 20 to infinity
    {20.0_x,
     0xa3d70a3d70a3d70ap-73_x,
     8,
     {0xcc010b2085dc9ffbp-65_x, -0xaf30b3724b4a3541p-133_x},
     {-0xcabd9ee6c35b1ebfp-65_x, 0x965eec633c0f450ep-63_x, -0xb8f938dc6e05ac9ep-61_x,
      0x9e815c9a7e6140bap-58_x, -0xadca8cb22bd97468p-55_x, 0xe7c884e9b0ceebcdp-52_x,
      -0xb5f2f9f8b19bc4dbp-48_x, 0xa3f1eb0bfa6ecb7ap-44_x}},
};

}  // namespace normq::upper_tail
