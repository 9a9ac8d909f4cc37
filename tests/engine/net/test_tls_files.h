#pragma once

#include <string>

namespace Engine::Testing {

/// A throw-away self-signed certificate for 127.0.0.1 and localhost, made once per test process.
const std::string& TestCertificatePath();
const std::string& TestKeyPath();

}  // namespace Engine::Testing
