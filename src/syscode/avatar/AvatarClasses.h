// Enters the avatar clips in the class registry for the base UI symbols that layouts place.
#pragma once

namespace syscode {

/// Registers `AvatarMov`, `AvatarAnimMov` and `AvatarBodyMov`; calling it again changes nothing.
void RegisterAvatarClasses();

}  // namespace syscode
