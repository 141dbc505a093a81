#pragma once
// The player's answer to the data-protection consent question. The numbers are stored.
namespace ZizivodiVuruv {

enum class ConsentStatus { NotAnswered = 0, Agreed = 1, Refused = 2 };

}  // namespace ZizivodiVuruv
