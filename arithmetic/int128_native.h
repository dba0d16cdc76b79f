// 128-bit integers where the compiler has them (64-bit targets of GCC and Clang).
#pragma once

namespace normq {

__extension__ using UInt128 = unsigned __int128;
__extension__ using Int128 = __int128;

}  // namespace normq
