#pragma once

namespace products {

// Before a change that cannot be taken back: copies the database the program
// works on to 自动备份.mdb in the backup folder and says so. When the copy
// fails the person is told and the result is false: the change must not run.
bool backUpBeforeChange();

}  // namespace products
