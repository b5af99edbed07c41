/*
 * Answers the dependency check with a status shared by the whole process, delivered through the
 * engine's dispatcher when there is one.
 */
#include "sdk/firebase/FirebaseApp.h"

namespace firebase {
namespace {
DependencyStatus& NextStatus() {
  static DependencyStatus s = DependencyStatus::Available;
  return s;
}
}  // namespace

const char* DependencyStatusName(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available: return "Available";
    case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
    case DependencyStatus::UnavilableMissing: return "UnavilableMissing";
    case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdaterequired: return "UnavailableUpdaterequired";
    case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
    case DependencyStatus::UnavailableOther: return "UnavailableOther";
  }
  // Reached only by a value outside the enum, such as one cast from an integer.
  return "UnavailableOther";
}

Future<DependencyStatus> FirebaseApp::CheckAndFixDependenciesAsync() {
  FutureSource<DependencyStatus> task;
  // The status is read at the call, so setting another one afterwards does not alter a check
  // already under way.
  const DependencyStatus status = NextStatus();
  // The posted copy of `task` shares its state with the returned future, so completing it
  // completes that future. With no engine the future is already complete on return.
  if (Engine* e = Engine::Current()) e->dispatcher().Post([task, status]() mutable { task.Complete(status); });
  else task.Complete(status);
  return task.future();
}

void FirebaseApp::SetDependencyStatusForTesting(DependencyStatus status) { NextStatus() = status; }

}  // namespace firebase
