#pragma once

#include "services/rest/base_mmo_rest_client.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Korvane::MMO {

/// The account client of the user web service: registration, the sign-ins, token validation and renewal, sign-out,
/// disabling the account and linking sign-in providers. Sign-ins send no authorisation; account operations send
/// the signed-in player's access token. It keeps no token: the calling screen stores what a sign-in answers.
class AuthRestClient : public BaseMMORestClient {
public:
    struct TokensDto {
        std::string userId;
        std::string accessToken;
        std::string refreshToken;
    };
    struct AccessTokenDto {
        std::string accessToken;
    };
    struct RefreshTokenDto {
        std::string refreshToken;
    };
    struct LoginDto {
        std::string usernameOrEmail;
        std::string password;
    };
    struct RegisterDto {
        std::optional<std::string> username;
        std::optional<std::string> email;
        std::optional<std::string> password;
        std::uint8_t ageFrom = 0;
        std::uint8_t ageTo = 0;
        std::optional<std::string> genderId;
    };
    struct LoginAppleDto {
        std::string idToken;
    };
    struct LoginFacebookDto {
        std::string id;
        std::string accessToken;
    };
    struct LoginGoogleDto {
        std::string idToken;
    };
    struct LoginGuestDto {
        std::string udid;
    };
    struct LinkedAccountsDto {
        std::string username;
        std::string guestUdid;
        std::string facebookId;
        std::string googleId;
        std::string appleId;
        std::string steamId;
        std::string customId;
    };

    Engine::Task<Result<TokensDto>> ValidateAccessToken(AccessTokenDto data);
    Engine::Task<Result<TokensDto>> RefreshTokens(RefreshTokenDto data);
    Engine::Task<Result<>> Logout(TokensDto data);
    Engine::Task<Result<>> Register(RegisterDto data);
    Engine::Task<Result<TokensDto>> Login(LoginDto data);
    Engine::Task<Result<TokensDto>> Login(LoginAppleDto data);
    Engine::Task<Result<TokensDto>> Login(LoginFacebookDto data);
    Engine::Task<Result<TokensDto>> Login(LoginGoogleDto data);
    Engine::Task<Result<TokensDto>> Login(LoginGuestDto data);
    Engine::Task<Result<>> Logout();
    Engine::Task<Result<>> DisableAccount();
    Engine::Task<Result<LinkedAccountsDto>> LinkApple(LoginAppleDto data);
    Engine::Task<Result<LinkedAccountsDto>> LinkFacebook(LoginFacebookDto data);
    Engine::Task<Result<LinkedAccountsDto>> LinkGoogle(LoginGoogleDto data);
    Engine::Task<Result<LinkedAccountsDto>> UnlinkApple();
    Engine::Task<Result<LinkedAccountsDto>> UnlinkFacebook();
    Engine::Task<Result<LinkedAccountsDto>> UnlinkGoogle();
    Engine::Task<Result<LinkedAccountsDto>> GetLinkedAccounts();
};

}  // namespace Korvane::MMO
