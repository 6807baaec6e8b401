/*
 * Emits the platform's class definitions for the four components that name built-in languages.
 */
#include "engine/frontend/language_components.h"

#include "platform/class_builder.h"

namespace qor {

QOR_IMPLEMENT_CLASS(TfsPascal, );
QOR_IMPLEMENT_CLASS(TfsCPP, );
QOR_IMPLEMENT_CLASS(TfsJScript, );
QOR_IMPLEMENT_CLASS(TfsBasic, );

}  // namespace qor
