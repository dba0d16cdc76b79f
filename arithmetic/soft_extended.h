// The extended format in software (placeholder: filled in with the software form).
#pragma once
