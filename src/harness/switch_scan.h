#pragma once

namespace pelm {

class Arguments;
class PelmApp;

namespace harness {

// The last step of launching: tests the arguments for each switch in one fixed order, and acts at once
// or schedules the action. A normal launch has no switches, and then nothing happens.
void scanSwitches(PelmApp& app, const Arguments& arguments);

}  // namespace harness
}  // namespace pelm
