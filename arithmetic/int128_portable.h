// 128-bit integers for targets without __int128 (placeholder: filled in with the portable form).
#pragma once
